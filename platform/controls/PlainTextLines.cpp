#include "PlainTextLines.h"

#include <QHash>
#include <QTextLayout>
#include <QTextOption>

#include <memory>

namespace {

// Printable Latin text in a font drawn without lines through or under it: what the toolkit lays
// out as one left-to-right run, with nothing to strip (accelerator marks) or to break (line
// feeds, tabs) first.
bool IsPlainLine(const QFont &Font, const QString &Text)
{
    if (Text.isEmpty() || Font.underline() || Font.strikeOut() || Font.overline())
        return false;
    for (const QChar C : Text) {
        const char16_t U = C.unicode();
        if (U < 0x20 || U == '&' || (U >= 0x7F && U < 0xA0) || U == 0xAD || U > 0x24F)
            return false;
    }
    return true;
}

// The line laid out as the toolkit's text calls lay it out: left to right, unwrapped, at (0, 0).
// Kept per thread (layouts belong to their thread), a bounded number of them.
const QTextLayout &LaidOut(const QFont &Font, const QString &Text)
{
    thread_local QHash<QString, std::shared_ptr<QTextLayout>> Kept;
    const QString Key = Font.key() + QChar(1) + Text;
    if (auto Found = Kept.constFind(Key); Found != Kept.cend())
        return **Found;
    if (Kept.size() >= 1024)
        Kept.clear();
    auto Layout = std::make_shared<QTextLayout>(Text, Font);
    QTextOption Option;
    Option.setTextDirection(Qt::LeftToRight);
    Option.setWrapMode(QTextOption::ManualWrap);
    Layout->setTextOption(Option);
    Layout->setCacheEnabled(true);
    Layout->beginLayout();
    QTextLine Line = Layout->createLine();
    Line.setLineWidth(0x01000000);
    Line.setPosition(QPointF(0, 0));
    Layout->endLayout();
    return **Kept.insert(Key, std::move(Layout));
}

QRectF LineBounds(const QTextLine &Line)
{
    return QRectF(0, 0, Line.naturalTextWidth(), Line.ascent() + Line.descent());
}

} // namespace

std::optional<QRect> PlainLineExtent(const QFont &Font, const QString &Text)
{
    if (!IsPlainLine(Font, Text))
        return std::nullopt;
    return LineBounds(LaidOut(Font, Text).lineAt(0)).toAlignedRect();
}

bool DrawPlainLine(QPainter &P, const QRect &R, int Flags, const QString &Text)
{
    const int Horizontal = Flags & Qt::AlignHorizontal_Mask;
    if ((Flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextShowMnemonic)) != 0 ||
        (Flags & Qt::AlignVertical_Mask) != Qt::AlignTop ||
        (Horizontal != Qt::AlignLeft && Horizontal != Qt::AlignHCenter && Horizontal != Qt::AlignRight) ||
        P.layoutDirection() == Qt::RightToLeft || !IsPlainLine(P.font(), Text))
        return false;
    const QTextLine Line = LaidOut(P.font(), Text).lineAt(0);
    const QRectF Bounds = LineBounds(Line);
    if (Bounds.width() > R.width() || Bounds.height() > R.height())
        return false;
    qreal X = R.x();
    if (Horizontal == Qt::AlignRight)
        X += R.width() - Line.horizontalAdvance();
    else if (Horizontal == Qt::AlignHCenter)
        X += (R.width() - Line.horizontalAdvance()) / 2;
    Line.draw(&P, QPointF(X, R.y()));
    return true;
}
