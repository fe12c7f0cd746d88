#pragma once
// The clipboard's text, through one seam so tests hold their own.
#include <QString>

namespace rt {

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual QString text() = 0; // "" when it holds no text
    virtual void setText(const QString& text) = 0;
    virtual void clear() = 0;
};

ClipboardService& clipboard();
// nullptr restores the system clipboard; the caller keeps ownership.
void setClipboardService(ClipboardService* service);

class QtClipboard : public ClipboardService {
public:
    QString text() override;
    void setText(const QString& text) override;
    void clear() override;
};

// A clipboard of its own, for tests.
class MemoryClipboard : public ClipboardService {
public:
    QString content;
    QString text() override { return content; }
    void setText(const QString& text) override { content = text; }
    void clear() override { content.clear(); }
};

} // namespace rt
