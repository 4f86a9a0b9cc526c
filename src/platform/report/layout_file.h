// The text form of layouts. One statement a line; '#' followed by a blank starts a comment.
//
//   report invoice                      (or: labels address)
//   include "common.sty"                styles and settings shared by many layouts
//   page A4 portrait margins 15 12 15 12    (or: page 100x50; margins left top right bottom)
//   columns 3 width 70 gap 0            label sheets: detail bands side by side
//   printer tray 2 copies 1 name "HP"   defaults that a print run may override
//   numbers decimal "," thousands "."
//   style amount like body pt 9 bold colour #1f3864 align right
//   group vat key vat_rate newpage
//   variable vat_base sum amount reset vat    (sum count average min max first last;
//                                               reset report, page or a group; report by default)
//   band title|pageheader|groupheader G|detail|groupfooter G|pagefooter|summary HEIGHT
//        [newpage] [reprint] [bottom] [when EXPR]
//     text "Pagina {_page} van {_pages}" at 0,2 size 180x4 style small align center
//     field amount at 150,0 size 30x5 format "#,##0.00" blankzero style amount
//     field "klpx.kl_naam" at 100,0 size 80x5 stretch
//     line at 0,8 to 180,8 pen 0.3
//     box at 100,0 size 80x20 pen 0.3 fill #eeeeee radius 1.5
//     picture "logo.svg" at 0,0 size 40x15        (or: picture field EXPR ...)
//     code128 ordernr at 0,0 size 60x15 text      code39 artnr at ... check text
//
// A text's {expression} parts may carry a picture: "Totaal {total|#,##0.00} EUR"; {{ and }} are braces.
// Elements belong to the band above them; x counts from the left margin, y from the band top, all in
// millimetres. Every element takes `when EXPR`, `id NAME`, `stretch` and `float`; text and fields take
// `style`, `font "Family"`, `pt`, `bold`, `italic`, `underline`, `regular`, `colour`, `align`.
// An expression is one word or a quoted text. A faulty file raises orv::Error (ErrorKind::Syntax)
// naming the layout, the line and the element.
#pragma once

#include "platform/report/layout.h"

#include <QString>

namespace orv::report {

// `name` names the layout in messages; `folder` is where pictures are found, and includes that none of
// `includeFolders` holds (those are searched first, in their order).
Layout parseLayout(const QString& text, const QString& name, const QString& folder,
                   const QStringList& includeFolders = {});

// Reads a layout file; a missing file raises orv::Error (ErrorKind::Missing).
Layout loadLayout(const QString& path);

// The text form of a layout, which parseLayout reads back to the same layout: what its includes already
// say (page, separators, styles) is not repeated, and an element names its style and only what differs
// from it. Comments of the file it came from are not kept; elements merged from a letterhead are left out.
QString layoutText(const Layout& layout);
// Writes the text into the file, replacing it only once the new text is whole. Throws orv::Error (Io).
void saveLayout(const Layout& layout, const QString& path);

} // namespace orv::report
