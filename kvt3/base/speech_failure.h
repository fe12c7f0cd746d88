#pragma once
// A failed speech call or property goes to the program's error handler
// (rt::handleError) as the error codes its recovery knows: 35 a call, 39 a
// property. Other results do nothing.
#include <QString>

namespace kvt {
struct SpeechResult;
}

namespace kvt3 {

void speechError(const kvt::SpeechResult& result, const QString& window,
                 const QString& control = {}, const QString& event = {});

} // namespace kvt3
