// The copy of a record, an add-on of a data form: the record shown is stored again under a new key (the next
// free number of the key input's series, or the key a hook gives), then shown. The group's right to add
// counts as well as the form's allowCopy.
//
//     allowCopy = true; // the Copy entry of the actions and the toolbar's button
//     recordCopy().nvcopyView = [this](const QString& newKey) {
//         copyLines(recordCopy().selCopyFromKey, newKey); // the form's own rows of the copy
//     };
#pragma once

#include "platform/data/record.h"

#include <QString>
#include <functional>
#include <optional>

namespace orv::framework {

class DataForm;

class RecordCopy {
public:
    explicit RecordCopy(DataForm& form) : form_(form) { }

    // --- hooks: the key for the copy (empty: draw one; nullopt cancels), the copy before it is stored, the
    // dependent rows of the copy (once it is stored), and the end ---
    std::function<std::optional<QString>()> nvcopyBefore;
    std::function<void(data::Record& copy)> nvcopyUpdateRecord;
    std::function<void(const QString& newKey)> nvcopyView;
    std::function<void()> nvcopyAfter;

    // The key of the record a copy is made from (during the copy and its hooks).
    QString selCopyFromKey;

    // Copies the record shown, asking first unless noQuestion; false when not copied.
    bool copy(bool noQuestion = false);

private:
    DataForm& form_;
};

} // namespace orv::framework
