// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace vantora::ui::testing {

// Plays the user of the modal windows that open while a command runs: every modal window that is shown gets the
// next scripted answer, from inside its exec() loop. A window without an answer is closed by its close box. The
// answers only act and record; the test asserts after the command has returned, since a failing check inside an
// answer would only leave the answer.
class ModalDriver : public QObject
{
public:
    using Answer = std::function<void(QWidget& window)>;

    ModalDriver() { qApp->installEventFilter(this); }

    void then(Answer answer) { answers_.push_back(std::move(answer)); }

    QStringList shown;  // the captions of the modal windows, in the order they opened
    int unanswered = 0; // windows that found no answer

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow() && widget->isModal()) {
            shown << widget->windowTitle();
            QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(widget)] { answer(window); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void answer(const QPointer<QWidget>& window)
    {
        if (!window || !window->isVisible()) {
            return;
        }
        if (answers_.empty()) {
            ++unanswered;
            window->close();
            return;
        }
        Answer next = std::move(answers_.front());
        answers_.pop_front();
        next(*window);
    }

    std::deque<Answer> answers_;
};

// What an answer does in a dialog: typing into a field replaces its text, and a button is clicked.
inline void type(QWidget& dialog, const char* field, const QString& text)
{
    auto* line = dialog.findChild<QLineEdit*>(field);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
}

inline void press(QWidget& dialog, const char* button)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
}

} // namespace vantora::ui::testing
