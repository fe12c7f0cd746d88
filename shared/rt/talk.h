#pragma once
// What an operation without a window tells the user and asks on its way.
// The window that runs it supplies the boxes (rt::boxes()), so the logic
// needs no widget and a test can answer for the user.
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

class Talk {
public:
    using Box = std::function<Answer(const MessageRequest&)>;
    explicit Talk(Box box) : m_box(std::move(box)) {}

    Answer operator()(const QString& title, const QString& text, Icon icon = Icon::None,
                      Buttons buttons = Buttons::Ok, int defaultButton = 1) const {
        return m_box({title, text, icon, buttons, defaultButton});
    }

private:
    Box m_box;
};

} // namespace rt
