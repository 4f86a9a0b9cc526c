// "e-mail versturen": the user checks and completes a mail that the e-mail sender prepared (addressees,
// subject, body), picks further addressees among the customer's or supplier's contacts that have an
// address, and may store a typed address back into the contact, customer or supplier. The dialog edits
// the sender in place and sends nothing itself; after "Annuleren" the sender's addressees are empty.
#pragma once

#include "platform/ui/dialogs.h"

class QListWidget;
class QPushButton;
class QWidget;

namespace orv::printing {

class EmailSender;

class ComposeDialog : public ui::Dialog {
public:
    explicit ComposeDialog(EmailSender& sender);

    [[nodiscard]] QListWidget* contacts() const { return list_; }
    [[nodiscard]] QPushButton* unfoldButton() const { return unfold_; }
    // The contacts with an address (name and address as the list shows them, and the address).
    struct Contact {
        QString name;
        QString email;
    };
    [[nodiscard]] const std::vector<Contact>& contactList() const { return contacts_; }
    [[nodiscard]] bool unfolded() const;

    // ">>" and "<<": shows or hides the contact list.
    void toggleContacts();
    // A double click on a contact: its address joins the addressees.
    void pickContact(int row);
    // "Verzenden": checks the three fields, stores the address when "Bewaren" is ticked, closes.
    void accept() override;
    void cancel() override;

protected:
    bool init() override;

private:
    void saveAddress();

    EmailSender& sender_;
    std::vector<Contact> contacts_;
    QListWidget* list_ = nullptr;
    QWidget* panel_ = nullptr;
    QPushButton* unfold_ = nullptr;
    bool save_ = false;
};

// Opens the dialog modally on the sender; false when the user cancelled.
bool composeMail(EmailSender& sender);

} // namespace orv::printing
