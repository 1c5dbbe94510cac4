// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/session_dialog.h"

namespace vantora::ui {

// "Fiktiver Verlust": the balance from which the bets are shown.
class FiktiverVerlustDialog : public SessionDialog
{
    Q_OBJECT

public:
    explicit FiktiverVerlustDialog(QWidget* parent = nullptr);

    QStringList fieldTexts() const override;
    void setFieldTexts(const QStringList& texts) override;

private:
    InputLine* field_;
};

} // namespace vantora::ui
