#pragma once

#include <curl/curl.h>

namespace vantrel::mail {

// libcurl, loaded when the first mail goes rather than at every start of the program: it
// and the libraries it needs in turn take milliseconds to load, which every job would pay.
class CurlLibrary {
public:
    // The library, loaded and initialised once per process; throws MailError when it
    // cannot be.
    static const CurlLibrary& get();

    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_mime_init) mimeInit = nullptr;
    decltype(&curl_mime_free) mimeFree = nullptr;
    decltype(&curl_mime_addpart) mimeAddpart = nullptr;
    decltype(&curl_mime_data) mimeData = nullptr;
    decltype(&curl_mime_type) mimeType = nullptr;
    decltype(&curl_mime_encoder) mimeEncoder = nullptr;
    decltype(&curl_mime_filedata) mimeFiledata = nullptr;

private:
    CurlLibrary();
};

} // namespace vantrel::mail
