// Paints engine pages on any QPainter: printer, PDF writer, preview image. Also measures text for
// the engine, so that what it wraps is what the painter draws.
#pragma once

#include "platform/report/document.h"

#include <QFont>

class QFontMetricsF;
class QPainter;

namespace orv::report {

// The font of a style, without hinting so that widths do not depend on the device.
QFont fontFor(const Style& style);

// The measures of a style's font in dots at 1200 dots an inch, the resolution text is measured at.
const QFontMetricsF& fontMetrics(const Style& style);

// Text measures in millimetres.
double textWidth(const Style& style, const QString& text);
double lineHeight(const Style& style);

// Breaks a text into lines no wider than `width`: at line feeds, between words, and inside a word
// that is wider than the line on its own.
QStringList wrapText(const Style& style, const QString& text, double width);
// Whether wrapping the text into the width leaves it whole on one line, as most texts are.
bool staysOneLine(const Style& style, const QString& text, double width);

// Paints one page with the page's top left at the painter's origin, `dotsPerMm` device dots to a mm.
void paintPage(QPainter& painter, const Page& page, double dotsPerMm);

} // namespace orv::report
