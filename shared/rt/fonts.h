#pragma once
#include <QString>

namespace rt {

// Registers a font file for this process; -1 when it cannot be loaded.
int addFontFile(const QString& path);
// Removes a font registered from that file, if any.
void removeFontFile(const QString& path);

} // namespace rt
