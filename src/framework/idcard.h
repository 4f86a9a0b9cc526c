// The identity-card button "eID" of a customer key: reads the holder of a Belgian identity card and puts the code
// of the customer with that national number into the key box, creating the customer when there is none.
#pragma once

#include "platform/os/idcard.h"

#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>

namespace orv::framework {

class KeyInput;

class IdCardButton : public QPushButton {
public:
    IdCardButton(KeyInput& key, QWidget* parent);

    // The holder of the last card read.
    std::optional<os::IdentityHolder> holder;
    // What a read does with the holder; by default the key input finds or creates the customer.
    std::function<void(const os::IdentityHolder&)> verwerkid;

    // The click: reads the card, or says why it cannot.
    void read();

    // Where the readers come from (tests put a simulated card here); by default the workstation's.
    static std::function<std::unique_ptr<os::CardReaders>()> readers;

private:
    KeyInput* key_;
};

// The code of the customer whose national number the card holds; a new customer with the card's name and address
// (and the next code of the key's series) when there is none, completed in the key's data form. Empty when nothing
// was found or made.
QString findOrCreateCustomer(KeyInput& key, const os::IdentityHolder& holder);

} // namespace orv::framework
