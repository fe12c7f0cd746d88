#pragma once
// What an operation without a window tells the user and asks on its way:
// boxes, and the files it reads or writes. The window that runs it supplies
// them (rt::boxes()), so the logic needs no widget and a test can answer for
// the user.
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace rt {

enum class Icon { None, Information, Exclamation, StopSign, Question };
enum class Buttons { Ok, OkCancel, RetryCancel, YesNo };
// First = OK/Retry/Yes, Second = Cancel/No; Closed = Esc or the close box.
enum class Answer { First, Second, Closed };

struct MessageRequest {
    QString title;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1;
};

struct FileFilter {
    QString description;
    QString pattern; // "*.ini" or "*.txt;*.csv"
};

struct FileRequest {
    QString title;
    QList<FileFilter> filters;
    QString defaultExtension; // added when the chosen name has none
    QString initialName;
    QString initialFolder;
    bool overwritePrompt = true;
};

struct FileChoice {
    enum class Status { Chosen, Cancelled, Failed };
    Status status = Status::Cancelled;
    QString path;   // full path
    QString name;   // file name only
    int filter = 0; // the chosen entry of the request's filters, from 0
    bool chosen() const { return status == Status::Chosen; }
};

class Talk {
public:
    using Box = std::function<Answer(const MessageRequest&)>;
    // Asks for a file to open (save false) or to save to.
    using Choose = std::function<FileChoice(const FileRequest&, bool save)>;
    explicit Talk(Box box, Choose choose = {})
        : m_box(std::move(box)), m_choose(std::move(choose)) {}

    Answer operator()(const QString& title, const QString& text, Icon icon = Icon::None,
                      Buttons buttons = Buttons::Ok, int defaultButton = 1) const {
        return m_box({title, text, icon, buttons, defaultButton});
    }

    // Cancelled when the window supplied no file dialogs.
    FileChoice openFile(const FileRequest& request) const {
        return m_choose ? m_choose(request, false) : FileChoice{};
    }
    FileChoice saveFile(const FileRequest& request) const {
        return m_choose ? m_choose(request, true) : FileChoice{};
    }

private:
    Box m_box;
    Choose m_choose;
};

} // namespace rt
