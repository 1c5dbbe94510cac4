// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringDecoder>

#include <string_view>

namespace vantora::ui {

// The engine keeps its texts in UTF-8. Unlike QString::fromUtf8(), this keeps a leading byte-order mark, so that a
// text the user typed comes back exactly as typed.
inline QString toQString(std::string_view text)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace vantora::ui
