#include "mail/CurlLibrary.h"

#include "mail/SmtpSender.h"

#include <dlfcn.h>

#include <string>

namespace vantrel::mail {
namespace {

constexpr const char* kLibrary = "libcurl.so.4";

// The library stays loaded for the rest of the process, as a linked one would.
void* openLibrary() {
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw MailError(std::string("cannot load the mail library ") + kLibrary + ": " +
                        (why ? why : "unknown error"));
    }
    return handle;
}

template <typename Function> void resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        throw MailError(std::string("the mail library ") + kLibrary + " has no " + name);
}

} // namespace

CurlLibrary::CurlLibrary() {
    void* const handle = openLibrary();
    decltype(&curl_global_init) globalInit = nullptr;
    resolve(handle, "curl_global_init", globalInit);
    resolve(handle, "curl_easy_init", easyInit);
    resolve(handle, "curl_easy_cleanup", easyCleanup);
    resolve(handle, "curl_easy_setopt", easySetopt);
    resolve(handle, "curl_easy_perform", easyPerform);
    resolve(handle, "curl_easy_strerror", easyStrerror);
    resolve(handle, "curl_slist_append", slistAppend);
    resolve(handle, "curl_slist_free_all", slistFreeAll);
    resolve(handle, "curl_mime_init", mimeInit);
    resolve(handle, "curl_mime_free", mimeFree);
    resolve(handle, "curl_mime_addpart", mimeAddpart);
    resolve(handle, "curl_mime_data", mimeData);
    resolve(handle, "curl_mime_type", mimeType);
    resolve(handle, "curl_mime_encoder", mimeEncoder);
    resolve(handle, "curl_mime_filedata", mimeFiledata);
    const CURLcode initialised = globalInit(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        throw MailError(std::string("cannot start the mail library: ") + easyStrerror(initialised));
}

const CurlLibrary& CurlLibrary::get() {
    // curl_global_init is not safe to race, so the library is set up once, before the first
    // mail; a failed attempt is made again by the next mail.
    static const CurlLibrary library;
    return library;
}

} // namespace vantrel::mail
