// The preview of a print as a modal form: the report engine's preview window inside a form of the program,
// so that it opens, like every modal form, through the one seam that tests take over.
#pragma once

#include "platform/report/document.h"
#include "platform/ui/form.h"

namespace orv::printing {

// While it is open, the forms kept aside (the favourites) are hidden, so that they do not cover the pages.
class PreviewForm : public ui::FormWindow {
public:
    explicit PreviewForm(const report::Document& document, QWidget* parent = nullptr);
    ~PreviewForm() override;
    [[nodiscard]] const report::Document& document() const { return document_; }

protected:
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

private:
    const report::Document& document_;
    std::vector<QPointer<QWidget>> hidden_;
};

} // namespace orv::printing
