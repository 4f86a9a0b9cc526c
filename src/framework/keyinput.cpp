#include "framework/keyinput.h"

#include "framework/dataform.h"
#include "platform/base/text.h"

#include <QLineEdit>

namespace orv::framework {

std::function<QString(const QString&, int)> KeyInput::drawNumber;
std::function<void(const QString&, const QString&)> KeyInput::giveBackNumber;

KeyInput::KeyInput(DataForm& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent)
    : TextBox(form, std::move(name), std::move(binding), parent)
{
    editState = 3;
}

QString KeyInput::normalised(const QString& typed) const
{
    const QString t = text::trim(typed);
    int width = zeroFill;
    if (width < 0)
        width = series.isEmpty() ? 0 : (field() ? field()->width : 6);
    bool digits = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    if (width > 0 && digits && t.size() < width)
        return QString(width - t.size(), QLatin1Char('0')) + t;
    return upperCase ? text::upper(t) : t;
}

std::optional<Value> KeyInput::displayed() const
{
    auto v = TextBox::displayed();
    if (v && v->type() == ValueType::Text)
        return Value(normalised(v->text()));
    return v;
}

QString KeyInput::draw()
{
    if (series.isEmpty() || !drawNumber)
        return {};
    const int width = zeroFill > 0 ? zeroFill : (field() ? field()->width : 6);
    return drawNumber(series, width);
}

} // namespace orv::framework
