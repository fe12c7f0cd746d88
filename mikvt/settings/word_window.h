#pragma once
// The word window as the settings windows reach it: found by its name in the
// window registry, its events run by name, so that they need nothing of its
// class. An event may answer with a value.
#include <QMetaObject>
#include <QMetaType>

#include <optional>

namespace mikvt {

// The open word window; nullptr when it is not open.
QObject* wordWindow();

// Runs target's event by name and hands back its value; nothing when there is
// no target, or no such event answering a T.
template <class T> std::optional<T> ask(QObject* target, const char* event) {
    T value{};
    if (!target ||
        !QMetaObject::invokeMethod(target, event, Qt::DirectConnection,
                                   QReturnArgument<T>(QMetaType::fromType<T>().name(), value)))
        return std::nullopt;
    return value;
}

} // namespace mikvt
