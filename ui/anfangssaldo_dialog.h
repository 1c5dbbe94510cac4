// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/session_dialog.h"

namespace vantora::ui {

// "Anfangssaldo": the start balance. Its one field gets the focus every time the dialog becomes active.
class AnfangssaldoDialog : public SessionDialog
{
    Q_OBJECT

public:
    explicit AnfangssaldoDialog(QWidget* parent = nullptr);

    QStringList fieldTexts() const override;
    void setFieldTexts(const QStringList& texts) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    InputLine* field_;
};

} // namespace vantora::ui
