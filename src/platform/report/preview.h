// The preview window: the engine's pages on screen with zoom and paging, and printing from there.
// Kept apart from the engine so that the engine and the file outputs need no widgets.
#pragma once

#include "platform/report/document.h"

#include <memory>

class QDialog;
class QWidget;

namespace orv::report {

// The preview window itself, to show modeless or to drive in tests. Keys: PgUp, PgDn, Home, End,
// + and - zoom, Ctrl+P prints, Esc closes. The document must outlive the window.
std::unique_ptr<QDialog> makePreview(const Document& document, QWidget* parent = nullptr);

// Shows the document as a modal window; returns when the user closes it.
void showPreview(const Document& document, QWidget* parent = nullptr);

} // namespace orv::report
