#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace vantora::ui {

namespace {

// Fonts with the metrics of Arial come first: they are nearest to both fonts in width and height.
const QStringList& arialLike()
{
    static const QStringList families{"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "Helvetica"};
    return families;
}

bool installed(const QString& family)
{
    // The database names a family that several foundries make as "Family [foundry]".
    const QStringList all = QFontDatabase::families();
    return std::any_of(all.begin(), all.end(), [&family](const QString& name) {
        return name.compare(family, Qt::CaseInsensitive) == 0 ||
               (name.startsWith(family, Qt::CaseInsensitive) && name.mid(family.size()).startsWith(u" ["));
    });
}

// Qt walks a font's list of families anew for every size and weight it loads, and looks up the system's substitutes
// for the first name whenever that one is missing. Naming just the first family the system has spares that work and
// ends in the same font. Without any of them the list stays as it is, and Qt picks its substitute as ever.
QStringList firstInstalled(const QStringList& families)
{
    const auto found = std::find_if(families.begin(), families.end(), installed);
    return found == families.end() ? families : QStringList{*found};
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
    static const QStringList families =
        firstInstalled(QStringList{"MS Sans Serif", "Microsoft Sans Serif"} + arialLike());
    QFont font = withFamilies(families, bold);
    font.setPointSize(pointSize);
    return font;
}

QFont arialFont(int pixelSize, bool bold)
{
    static const QStringList families = firstInstalled(arialLike());
    QFont font = withFamilies(families, bold);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace vantora::ui
