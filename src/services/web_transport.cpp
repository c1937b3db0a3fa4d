/*
 * Runs one HTTP request per CurlTransfer on libcurl's multi interface, without threads and without
 * blocking. The constructor sets every option and hands the easy handle to its own multi handle;
 * from then on Poll moves bytes, and libcurl calls OnHeader and OnWrite from inside it. Each way
 * of ending goes through Finish, which fixes the state the result getters read. A failure during
 * setup also ends there, so callers get a finished transfer rather than an exception or null.
 */
#include "services/web_transport.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include <curl/curl.h>

namespace {

// Taking each character as unsigned char matters: std::tolower is undefined for negative values,
// which a plain char holding a non-ASCII byte can have.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    // Works on the half-open range [b, e). Text of spaces alone moves b up to e and gives an empty
    // string.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// The scheme of an absolute address in lower case, empty when it has none.
std::string SchemeOf(const std::string& url) {
    const size_t colon = url.find("://");
    // A relative address such as "/next" has no scheme and gives an empty string, which never
    // equals "https".
    if (colon == std::string::npos) return "";
    return Lower(url.substr(0, colon));
}

// `location` resolved against `base` (libcurl's own rules); empty when it fails.
std::string Resolve(const std::string& base, const std::string& location) {
    CURLU* u = curl_url();
    if (u == nullptr) return "";
    std::string out;
    // Setting a second address on the same handle resolves it against the first, so a relative
    // location takes over the scheme and host of the base.
    if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(u, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK) {
        char* full = nullptr;
        if (curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK && full != nullptr) out = full;
        // curl_url_get allocates the text, so it is copied into a std::string first and then
        // released with curl_free.
        curl_free(full);
    }
    curl_url_cleanup(u);
    return out;
}

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// libcurl holds raw pointers to this object, its error buffer and its body bytes, so a transfer
// must stay at one address for its whole life. Send creates it on the heap for that reason to
// hold.
class CurlTransfer : public WebTransfer {
public:
    CurlTransfer(const WebRequestSpec& req, const CurlTransport::Clock& clock) : m_Body(req.body), m_Clock(clock) {
        double timeout = req.timeoutSeconds;
        // The negated comparison is true for NaN as well, which a plain "less than" would let
        // through. A time-out of 0 becomes 0.001 and one of 1000 becomes 300.
        if (!(timeout >= CurlTransport::MinTimeoutSeconds)) timeout = CurlTransport::MinTimeoutSeconds;  // NaN too
        if (timeout > CurlTransport::MaxTimeoutSeconds) timeout = CurlTransport::MaxTimeoutSeconds;
        // With a time-out of 15 s libcurl gives up after 15000 ms, and this deadline falls 16 s
        // after the start. The grace second lets libcurl report its own time-out first.
        m_Deadline = m_Clock() + timeout + CurlTransport::DeadlineGraceSeconds;

        m_Easy = curl_easy_init();
        m_Multi = curl_multi_init();
        if (!m_Easy || !m_Multi) {
            Finish(false, "Cannot create a web request");
            return;
        }
        // From https only https: headers and body never go out in clear after a redirect.
        const bool secure = SchemeOf(req.url) == "https";
        Set(CURLOPT_ERRORBUFFER, m_ErrorBuffer);
        Set(CURLOPT_URL, req.url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        // This limit is fixed by the scheme of the first address. A chain from http to https and
        // back to http passes it, and is stopped by CheckRedirect, which looks at each hop.
        Set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, CurlTransport::MaxRedirects);
        Set(CURLOPT_NOSIGNAL, 1L);
        // Adding 0.5 rounds to the nearest millisecond. The smallest time-out gives 0.001 * 1000 +
        // 0.5 = 1.5, cut to 1, so it never turns into 0.
        Set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000.0 + 0.5));
        Set(CURLOPT_WRITEFUNCTION, &CurlTransfer::OnWrite);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
        Set(CURLOPT_HEADERDATA, this);

        static const char kEmpty[] = "";
        if (req.method == "POST" || req.method == "PUT") {
            if (req.method == "POST") {
                Set(CURLOPT_POST, 1L);
            } else {
                Set(CURLOPT_CUSTOMREQUEST, "PUT");
            }
            // libcurl keeps only the pointer given to CURLOPT_POSTFIELDS, so it must point into
            // m_Body, the transfer's own copy, and not into the caller's request. The explicit
            // size lets the body contain zero bytes.
            Set(CURLOPT_POSTFIELDS, m_Body ? m_Body->data() : kEmpty);
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Body ? m_Body->size() : 0));
        } else if (req.method == "DELETE") {
            // CURLOPT_CUSTOMREQUEST changes only the method word. With a body, CURLOPT_POSTFIELDS
            // makes libcurl send it as it would for a POST, under the name DELETE.
            Set(CURLOPT_CUSTOMREQUEST, "DELETE");
            if (m_Body) {
                Set(CURLOPT_POSTFIELDS, m_Body->data());
                Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Body->size()));
            }
        } else if (m_Body) {
            Set(CURLOPT_POSTFIELDS, m_Body->data());
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Body->size()));
            // Needed because setting post fields switches the request to POST. A method not
            // handled above also ends here and goes out as GET.
            Set(CURLOPT_CUSTOMREQUEST, "GET");
        }

        for (const auto& [key, value] : req.headers) AppendHeader(key + ": " + value);
        // No "Expect: 100-continue" round trip before a body.
        AppendHeader("Expect:");
        // The list is not copied by libcurl, so it stays allocated until the destructor has
        // cleaned up the easy handle.
        Set(CURLOPT_HTTPHEADER, m_Headers);

        if (m_SetupError != CURLE_OK) {
            Finish(false, std::string("Cannot set up the web request: ") + curl_easy_strerror(m_SetupError));
            return;
        }
        if (m_HeadersFailed) {
            Finish(false, "Cannot set up the web request: out of memory for its headers");
            return;
        }
        const CURLMcode added = curl_multi_add_handle(m_Multi, m_Easy);
        if (added != CURLM_OK) {
            Finish(false, std::string("Cannot start the web request: ") + curl_multi_strerror(added));
            return;
        }
        m_Added = true;
    }

    ~CurlTransfer() override {
        // The order follows libcurl's rules: the easy handle leaves the multi handle, then is
        // cleaned up, then the multi handle. The header list goes last because the easy handle
        // refers to it.
        if (m_Added) curl_multi_remove_handle(m_Multi, m_Easy);
        if (m_Easy) curl_easy_cleanup(m_Easy);
        if (m_Multi) curl_multi_cleanup(m_Multi);
        curl_slist_free_all(m_Headers);
    }

    bool Poll() override {
        // Once done, a transfer no longer touches libcurl. This also covers one whose setup failed
        // and whose handles may be null.
        if (m_Done) return true;
        int running = 0;
        const CURLMcode performed = curl_multi_perform(m_Multi, &running);
        if (performed != CURLM_OK) {
            Stop(std::string("Cannot advance the web request: ") + curl_multi_strerror(performed));
            return true;
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_Multi, &left)) {
            if (msg->msg != CURLMSG_DONE || m_Done) continue;
            const CURLcode result = msg->data.result;
            // Tested first because a refusal in OnHeader reaches this point as a generic write
            // error, and the kept reason says more.
            if (!m_RefusedRedirect.empty()) {
                Finish(false, m_RefusedRedirect);
            } else if (result == CURLE_OK) {
                if (curl_easy_getinfo(m_Easy, CURLINFO_RESPONSE_CODE, &m_Code) != CURLE_OK) {
                    Finish(false, "Cannot read the web response's status");
                } else {
                    Finish(true, "");
                }
            } else if (result == CURLE_OPERATION_TIMEDOUT) {
                Finish(false, TimeoutErrorText);
            } else if (result == CURLE_TOO_MANY_REDIRECTS) {
                Finish(false, "Too many redirects (more than " + std::to_string(CurlTransport::MaxRedirects) + ")");
            } else if (result == CURLE_UNSUPPORTED_PROTOCOL && m_Redirected) {
                Finish(false, "Redirect from https to another scheme refused");
            } else {
                // The buffer holds libcurl's detailed message when there is one; otherwise the
                // general text for the code is used.
                Finish(false, m_ErrorBuffer[0] ? m_ErrorBuffer : curl_easy_strerror(result));
            }
        }
        // Whatever libcurl reports (or fails to), the wait ends at the deadline.
        if (!m_Done && m_Clock() >= m_Deadline) Stop(TimeoutErrorText);
        return m_Done;
    }

    bool IsDone() const override { return m_Done; }

    void Abort() override {
        // A finished transfer keeps its result; aborting it changes nothing.
        if (m_Done) return;
        Stop("Request aborted");
    }

    long ResponseCode() const override { return m_Code; }
    bool IsNetworkError() const override { return m_Done && !m_GotResponse; }
    bool IsHttpError() const override { return m_Done && m_GotResponse && m_Code >= 400; }
    std::string Error() const override {
        if (IsNetworkError()) return m_Error;
        // The prefix is fixed, whatever protocol version the server spoke. A 404 gives "HTTP/1.1
        // 404 Not Found", or "HTTP/1.1 404" when no reason phrase came.
        if (IsHttpError()) return "HTTP/1.1 " + std::to_string(m_Code) + (m_Reason.empty() ? "" : " " + m_Reason);
        return "";
    }
    const std::string& Text() const override { return m_Text; }
    std::optional<std::string> GetResponseHeader(const std::string& name) const override {
        // OnHeader stores names in lower case, so the lookup lowers its name too. When a header is
        // repeated, the last value is the one kept.
        auto it = m_ResponseHeaders.find(Lower(name));
        if (it == m_ResponseHeaders.end()) return std::nullopt;
        return it->second;
    }

private:
    // Sets an option, keeping the first failure (reported before the transfer starts).
    template <class V>
    void Set(CURLoption option, V value) {
        const CURLcode rc = curl_easy_setopt(m_Easy, option, value);
        if (rc != CURLE_OK && m_SetupError == CURLE_OK) m_SetupError = rc;
    }

    void AppendHeader(const std::string& line) {
        // On failure curl_slist_append returns null and leaves the old list intact. Assigning the
        // result directly to m_Headers would lose that list and leak it.
        curl_slist* grown = curl_slist_append(m_Headers, line.c_str());
        if (grown == nullptr) {
            m_HeadersFailed = true;
            return;
        }
        m_Headers = grown;
    }

    // Takes the transfer out of libcurl's hands and ends it with `error`.
    void Stop(const std::string& error) {
        if (m_Added) {
            curl_multi_remove_handle(m_Multi, m_Easy);
            // Cleared so that the destructor does not remove the handle a second time.
            m_Added = false;
        }
        Finish(false, error);
    }

    void Finish(bool gotResponse, const std::string& error) {
        m_Done = true;
        m_GotResponse = gotResponse;
        // A transfer without a response shows code 0 and no partial text. IsTimedOut relies on the
        // 0 together with the exact error text.
        if (!gotResponse) {
            m_Code = 0;
            m_Text.clear();
        }
        m_Error = error;
    }

    static size_t OnWrite(char* data, size_t size, size_t count, void* self) {
        static_cast<CurlTransfer*>(self)->m_Text.append(data, size * count);
        // Returning any other number tells libcurl that the write failed and ends the transfer.
        return size * count;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<CurlTransfer*>(self);
        const std::string line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new response (after a redirect or an interim answer) starts over.
            t->m_ResponseHeaders.clear();
            // For "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, giving status 404 and
            // reason "Not Found". A status line with no phrase leaves the reason empty.
            const size_t sp1 = line.find(' ');
            const size_t sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
            t->m_Reason = sp2 == std::string::npos ? "" : Trim(line.substr(sp2 + 1));
            t->m_Status = sp1 == std::string::npos ? 0 : std::atoi(line.c_str() + sp1 + 1);
        } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
            const std::string name = Lower(Trim(line.substr(0, colon)));
            const std::string value = Trim(line.substr(colon + 1));
            t->m_ResponseHeaders[name] = value;
            // The status comes from m_Status because m_Code is filled only at the end. A Location
            // header on a 201, for instance, is stored but not checked.
            if (name == "location" && t->m_Status >= 300 && t->m_Status < 400 && !t->CheckRedirect(value))
                return 0;  // ends the transfer before libcurl follows
        }
        return size * count;
    }

    // False (and the reason kept) when the redirect to `location` must not be followed.
    bool CheckRedirect(const std::string& location) {
        m_Redirected = true;
        char* current = nullptr;
        // The effective address is that of the current hop, not of the first request. The string
        // belongs to libcurl and must not be freed here.
        if (curl_easy_getinfo(m_Easy, CURLINFO_EFFECTIVE_URL, &current) != CURLE_OK || current == nullptr) {
            m_RefusedRedirect = "Cannot check a redirect of the web request";
            return false;
        }
        if (CurlTransport::RedirectDowngrades(current, location)) {
            m_RefusedRedirect = "Redirect from https to another scheme refused";
            return false;
        }
        return true;
    }

    CURL* m_Easy = nullptr;
    CURLM* m_Multi = nullptr;
    curl_slist* m_Headers = nullptr;
    bool m_Added = false;
    CURLcode m_SetupError = CURLE_OK;
    bool m_HeadersFailed = false;
    std::optional<std::string> m_Body;
    CurlTransport::Clock m_Clock;
    double m_Deadline = 0;
    bool m_Done = false;
    bool m_GotResponse = false;
    long m_Code = 0;
    int m_Status = 0;  // of the response whose headers are arriving
    bool m_Redirected = false;
    std::string m_RefusedRedirect;
    std::string m_Error;
    std::string m_Reason;
    std::string m_Text;
    std::map<std::string, std::string> m_ResponseHeaders;
    char m_ErrorBuffer[CURL_ERROR_SIZE] = {};
};

std::shared_ptr<WebTransport>& SharedSlot() {
    static std::shared_ptr<WebTransport> slot;
    return slot;
}

}  // namespace

// The clock is tested before it is moved, and an empty one gives way to SteadySeconds. The global
// libcurl setup runs once for all transports, before any of them can create a handle.
CurlTransport::CurlTransport(Clock clock) : m_Clock(clock ? std::move(clock) : Clock(SteadySeconds)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<WebTransfer> CurlTransport::Send(const WebRequestSpec& req) {
    // The transfer copies the clock, so it does not depend on this transport staying alive.
    return std::make_unique<CurlTransfer>(req, m_Clock);
}

bool CurlTransport::RedirectDowngrades(const std::string& fromUrl, const std::string& location) {
    // Only a start from https can be a downgrade; from http each target is accepted here. From
    // https, "/next" resolves to https and gives false, while an absolute http target gives true.
    if (SchemeOf(fromUrl) != "https") return false;
    const std::string target = Resolve(fromUrl, location);
    return target.empty() || SchemeOf(target) != "https";
}

WebTransport& WebTransport::Shared() {
    auto& slot = SharedSlot();
    // Created on first use, and again after SetShared(nullptr) has emptied the slot. The returned
    // reference should not be kept across a SetShared call, which may destroy the transport.
    if (!slot) slot = std::make_shared<CurlTransport>();
    return *slot;
}

void WebTransport::SetShared(std::shared_ptr<WebTransport> transport) { SharedSlot() = std::move(transport); }
