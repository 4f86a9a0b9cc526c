// The personnel form "personeel": a worker's identity, personal and financial data on three pages, with
// the badge by which the terminal knows the worker.
#pragma once

#include "framework/dataform.h"

namespace orv::hours {

class PersonnelForm : public framework::DataForm {
public:
    PersonnelForm();

protected:
    void initValues() override;
    Refusal controleData() override;
};

} // namespace orv::hours
