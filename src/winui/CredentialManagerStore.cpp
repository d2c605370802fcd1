/*
 * Keeps one password in the Windows credential manager under the target name the object holds,
 * converting between the program's UTF-8 and the store's UTF-16. Reading, writing and deleting
 * each go straight to the system, with no copy kept in the object, and each turns a failed call
 * into a message through failure(). An absent credential is no error: reading then gives neither
 * password nor message.
 */
#include "winui/CredentialManagerStore.h"

#include "reportapp/com/SystemMessage.h"
#include "reportapp/com/WideText.h"

#include <windows.h>

#include <wincred.h>

namespace vantrel::winui {
namespace {

std::string failure(const char* what) {
    return std::string("The credential manager could not ") + what +
           " the password: " + reportapp::com::systemMessage(GetLastError());
}

} // namespace

desk::CredentialStore::Reading CredentialManagerStore::readPassword() {
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(m_target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        if (GetLastError() == ERROR_NOT_FOUND)
            return {std::nullopt, {}};
        return {std::nullopt, failure("read")};
    }
    // The password is kept as UTF-16, as the system's own tools keep it.
    std::wstring password(reinterpret_cast<const wchar_t*>(credential->CredentialBlob),
                          credential->CredentialBlobSize / sizeof(wchar_t));
    // Both UTF-16 copies are overwritten once they are used up, this one before CredFree releases
    // its memory.
    SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
    CredFree(credential);
    std::string text = reportapp::com::toUtf8(password);
    SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
    return {std::move(text), {}};
}

std::string CredentialManagerStore::writePassword(const std::string& password) {
    std::wstring blob = reportapp::com::toWide(password);
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = m_target.data();
    // The size is in bytes and leaves out the terminator: eight characters give 16.
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size() * sizeof(wchar_t));
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    std::wstring user = L"Vantrel";
    credential.UserName = user.data();
    const BOOL written = CredWriteW(&credential, 0);
    // Saved before the wipe and put back after it, because failure() reads the last error.
    const DWORD error = GetLastError();
    SecureZeroMemory(blob.data(), blob.size() * sizeof(wchar_t));
    SetLastError(error);
    return written ? std::string() : failure("store");
}

std::string CredentialManagerStore::deletePassword() {
    // A password that is not there counts as removed, so deleting twice succeeds.
    if (CredDeleteW(m_target.c_str(), CRED_TYPE_GENERIC, 0) || GetLastError() == ERROR_NOT_FOUND)
        return {};
    return failure("remove");
}

} // namespace vantrel::winui
