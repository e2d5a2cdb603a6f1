// The one test double for the program's dialogs: file dialogs take their
// answers from a queue (cancelled once it is empty), modal dialogs are answered
// by `modal` (rejected when unset), questions by `question` (no when unset),
// and every request, message box and question is kept.
#pragma once

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dialogs.h"

namespace vorbex::testing {

class ScriptedSeam : public platform::DialogSeam {
public:
    std::optional<QString> AnswerFileDialog(const platform::FileDialogRequest& request) override {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int AnswerModal(QDialog& dialog) override {
        ++modals;
        modalWasVisible = dialog.isVisible();
        modalTitle = dialog.windowTitle();
        return modal ? modal(dialog) : QDialog::Rejected;
    }
    void AnswerMessageBox(const QString& title, const QString& text) override {
        boxes.emplace_back(title, text);
        messages.push_back(text);
    }
    bool AnswerQuestion(const QString& text, const QString& yes, const QString& no) override {
        questions.push_back(text);
        buttons = {yes, no};
        return question ? question(text) : false;
    }
    // File dialogs, modal dialogs, message boxes and questions asked for, all together.
    int AllRequests() const { return static_cast<int>(requests.size() + boxes.size() + questions.size()) + modals; }

    std::deque<std::optional<QString>> answers;
    std::function<int(QDialog&)> modal;
    std::function<bool(const QString&)> question;  // the answer; "no" when unset

    std::vector<platform::FileDialogRequest> requests;
    int modals = 0;
    bool modalWasVisible = false;  // of the last modal dialog
    QString modalTitle;
    std::vector<std::pair<QString, QString>> boxes;  // title and text
    std::vector<QString> messages;                   // the texts alone
    std::vector<QString> questions;
    std::pair<QString, QString> buttons;  // of the last question
};

// The seam in place for a scope, and the real dialogs again after it.
class SeamInstalled {
public:
    explicit SeamInstalled(platform::DialogSeam* seam) { platform::SetDialogSeam(seam); }
    ~SeamInstalled() { platform::SetDialogSeam(nullptr); }
    SeamInstalled(const SeamInstalled&) = delete;
    SeamInstalled& operator=(const SeamInstalled&) = delete;
};

}  // namespace vorbex::testing
