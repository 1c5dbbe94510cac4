// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <array>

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

// The tightest texts of the layout and their widths in Arial's metrics, in ems: what a face that takes Arial's place
// must not exceed at the size the layout asks for.
struct Sample
{
    const char16_t* text;
    bool bold;
    double arialWidth;
};

constexpr std::array<Sample, 6> Samples{{
    {u"Bitte geben Sie hier Ihren Anfangssaldo ein:", false, 19.4576},
    {u"ist, beginnt das Programm, die  Sätze", false, 16.6745},
    {u"Ihr Maximalverlust ist erreicht!", false, 13.2805},
    {u"Maximalverlust:", false, 6.94569},
    {u"werden soll:", false, 5.33583},
    {u"Eingabe", true, 3.88958},
}};

constexpr int LayoutPointSize = 8;

// Whether every sample, drawn in the face at the given size, is no wider than in Arial at the layout's size.
bool samplesFit(QFont font, double pointSize)
{
    QFont layoutSize = font;
    layoutSize.setPointSize(LayoutPointSize);
    const double em = QFontInfo(layoutSize).pixelSize();
    font.setPointSizeF(pointSize);
    return std::all_of(Samples.begin(), Samples.end(), [&font, em](const Sample& sample) {
        font.setBold(sample.bold);
        return QFontMetricsF(font).horizontalAdvance(QString::fromUtf16(sample.text)) <= sample.arialWidth * em;
    });
}

// The face and scale that stand in for the layout's fonts. With a font of Arial's metrics (or "MS Sans Serif") that is
// the font itself at scale 1. Without any of them the system's sans-serif face takes their place, made smaller once,
// at start-up, until every sample is no wider than in Arial, so that every text fits its place in the fixed layout.
struct Face
{
    QStringList families;
    double scale = 1.0;
};

Face chooseFace(const QStringList& declared)
{
    const auto found = std::find_if(declared.begin(), declared.end(), installed);
    if (found != declared.end()) {
        // Naming just the first family the system has spares Qt walking the missing ones for every size and weight.
        return {{*found}, 1.0};
    }
    QFont wanted;
    wanted.setFamilies(declared);
    wanted.setStyleHint(QFont::SansSerif);
    QFont face;
    face.setFamily(QFontInfo(wanted).family());
    double pointSize = LayoutPointSize;
    while (pointSize > LayoutPointSize / 2.0 && !samplesFit(face, pointSize)) {
        pointSize -= 0.25;
    }
    return {{face.family()}, pointSize / LayoutPointSize};
}

const Face& sansSerifFace()
{
    static const Face face = chooseFace(QStringList{"MS Sans Serif", "Microsoft Sans Serif"} + arialLike());
    return face;
}

const Face& arialFace()
{
    static const Face face = chooseFace(arialLike());
    return face;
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
    const Face& face = sansSerifFace();
    QFont font = withFamilies(face.families, bold);
    font.setPointSizeF(pointSize * face.scale);
    return font;
}

QFont arialFont(int pixelSize, bool bold)
{
    const Face& face = arialFace();
    QFont font = withFamilies(face.families, bold);
    font.setPixelSize(std::max(1, static_cast<int>(pixelSize * face.scale)));
    return font;
}

double fallbackScale()
{
    return sansSerifFace().scale;
}

} // namespace vantora::ui
