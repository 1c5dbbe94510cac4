#include "fonts.h"

#include <QStringList>

namespace vantora::ui {

namespace {

// Fonts with the metrics of Arial come first: they are nearest to both fonts in width and height.
const QStringList& arialLike()
{
    static const QStringList families{"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "Helvetica"};
    return families;
}

QFont withFamilies(const QStringList& families, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

} // namespace

QFont sansSerifFont(int pointSize, bool bold)
{
    QFont font = withFamilies(QStringList{"MS Sans Serif", "Microsoft Sans Serif"} + arialLike(), bold);
    font.setPointSize(pointSize);
    return font;
}

QFont arialFont(int pixelSize, bool bold)
{
    QFont font = withFamilies(arialLike(), bold);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace vantora::ui
