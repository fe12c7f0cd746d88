/*
 * Hands out the clipboard service: the one given to setClipboardService, or else a static
 * QtClipboard over the application clipboard.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace rt {

namespace {
ClipboardService* g_clipboard = nullptr;
}

ClipboardService& clipboard() {
    static QtClipboard qt;
    return g_clipboard ? *g_clipboard : qt;
}

void setClipboardService(ClipboardService* service) {
    g_clipboard = service;
}

QString QtClipboard::text() {
    const QClipboard* c = QGuiApplication::clipboard();
    const QString t = c ? c->text() : QString();
    // A null text becomes an empty one, so callers never have to tell no text from empty text.
    return t.isNull() ? QStringLiteral("") : t;
}

void QtClipboard::setText(const QString& text) {
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(text);
}

void QtClipboard::clear() {
    if (QClipboard* c = QGuiApplication::clipboard())
        c->clear();
}

} // namespace rt
