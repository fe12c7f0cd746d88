#pragma once
// The two phonetic faces and the switch of a field between a phonetic face
// and plain Arial. Qt fonts carry no character set, so whether a field is
// in its phonetic state is a flag on the control.
#include <QString>

class QWidget;

namespace kvt {

inline const QString kOwnPhoneticFace = QStringLiteral("HMPhone KVT");
inline const QString kOutsidePhoneticFace = QStringLiteral("Kingsoft Phonetic Plain");
inline const QString kPlainFace = QStringLiteral("Arial");

// Our own face while its font file was registered, else the outside one.
QString phoneticFace(bool ownRegistered);

// Changes only the family of the control's font; size and weight stay.
void setFaceFamily(QWidget* control, const QString& family);

bool isPhonetic(const QWidget* control);
// Phonetic: the phonetic face on the tooltip background; plain: Arial on
// the window background.
void setPhonetic(QWidget* control, bool on, bool ownRegistered);
// The double-click switch of a meaning field.
void togglePhonetic(QWidget* control, bool ownRegistered);

} // namespace kvt
