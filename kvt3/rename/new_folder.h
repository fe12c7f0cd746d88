#pragma once
// One new folder below a parent, as the new-folder dialog makes it.
#include <QString>

namespace kvt3::rename {

enum class NewFolder { Exists, Failed, Made };

// parent + "/" + the name trimmed of blanks ("\" read as "/"); one level
// only, so missing levels between fail, as does a control character.
NewFolder makeNewFolder(const QString& parent, const QString& name);

} // namespace kvt3::rename
