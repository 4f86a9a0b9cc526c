// A program update waiting in the program folder: Download/meta.zip with its detached signature
// Download/meta.zip.sig, signed with the key the installation trusts (ORVANDA.CFG, "updatekey").
//
// Without a valid signature nothing is unpacked or run. The archive may hold only plain files and folders
// inside the program folder: an entry with "..", an absolute path, a drive or a link refuses the whole archive.
// The running program starts the installer (orvanda-tool install-update) and ends; the installer checks again,
// unpacks over the program folder, keeps the archive as meta.old and starts the program again.
#pragma once

#include <QString>
#include <QStringList>

namespace orv::shell {

class ProgramUpdate {
public:
    explicit ProgramUpdate(QString programFolder);

    [[nodiscard]] QString archive() const;
    [[nodiscard]] QString signature() const;
    [[nodiscard]] bool waiting() const;

    // Whether the signature is valid under the installation's key and every entry may be unpacked; `why`
    // tells what is wrong.
    bool verify(QString* why = nullptr) const;
    // The entries' names as the archive gives them (after verify).
    [[nodiscard]] QStringList entries() const;

    // Checks again, unpacks over the program folder and keeps the archive as meta.old. False (with `why`)
    // when nothing was unpacked.
    bool install(QString* why = nullptr) const;
    // Starts the installer beside the running program, which then starts `program` again.
    bool startInstaller() const;

private:
    QString folder_;
};

} // namespace orv::shell
