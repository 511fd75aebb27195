// Plain single lines of control text laid out once and kept (platform code only). A banner's
// labels are measured when a frame is loaded and drawn when it is captured, frame after frame,
// and the toolkit's measuring and drawing calls lay the same text out anew each time. For a
// plain line (printable Latin characters, no accelerator mark, in a font without underline or
// strike-out) the kept layout gives the extent and the pixels those calls give.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include <optional>

// QFontMetrics(Font).boundingRect(QRect(0, 0, 0x7FFF, 0x7FFF), Qt::TextShowMnemonic, Text) for a
// plain line; nullopt for any other text.
std::optional<QRect> PlainLineExtent(const QFont &Font, const QString &Text);

// P.drawText(R, Flags, Text) for a plain line in P's font, at the top of R (P not right to left),
// aligned left, centred or right (Flags: that alignment, Qt::AlignTop, perhaps
// Qt::TextShowMnemonic), when the line fits in R. Answers false, having drawn nothing, for any
// other text or when the line does not fit (the toolkit then clips it to R).
bool DrawPlainLine(QPainter &P, const QRect &R, int Flags, const QString &Text);
