#include "services/web_transport.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include <curl/curl.h>

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

class CurlTransfer : public WebTransfer {
public:
    explicit CurlTransfer(const WebRequestSpec& req) : m_Body(req.body) {
        m_Easy = curl_easy_init();
        m_Multi = curl_multi_init();
        if (!m_Easy || !m_Multi) {
            Finish(false, "Cannot create a web request");
            return;
        }
        curl_easy_setopt(m_Easy, CURLOPT_URL, req.url.c_str());
        curl_easy_setopt(m_Easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(m_Easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(m_Easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(m_Easy, CURLOPT_MAXREDIRS, 32L);
        curl_easy_setopt(m_Easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_Easy, CURLOPT_TIMEOUT_MS, static_cast<long>(req.timeoutSeconds * 1000.0));
        curl_easy_setopt(m_Easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnWrite);
        curl_easy_setopt(m_Easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(m_Easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
        curl_easy_setopt(m_Easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(m_Easy, CURLOPT_ERRORBUFFER, m_ErrorBuffer);

        if (req.method == "POST" || req.method == "PUT") {
            if (req.method == "POST") {
                curl_easy_setopt(m_Easy, CURLOPT_POST, 1L);
            } else {
                curl_easy_setopt(m_Easy, CURLOPT_CUSTOMREQUEST, "PUT");
            }
            static const char kEmpty[] = "";
            curl_easy_setopt(m_Easy, CURLOPT_POSTFIELDS, m_Body ? m_Body->data() : kEmpty);
            curl_easy_setopt(m_Easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(m_Body ? m_Body->size() : 0));
        } else if (req.method == "DELETE") {
            curl_easy_setopt(m_Easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            if (m_Body) {
                curl_easy_setopt(m_Easy, CURLOPT_POSTFIELDS, m_Body->data());
                curl_easy_setopt(m_Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Body->size()));
            }
        } else if (m_Body) {
            curl_easy_setopt(m_Easy, CURLOPT_POSTFIELDS, m_Body->data());
            curl_easy_setopt(m_Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Body->size()));
            curl_easy_setopt(m_Easy, CURLOPT_CUSTOMREQUEST, "GET");
        }

        for (const auto& [key, value] : req.headers) {
            const std::string line = key + ": " + value;
            m_Headers = curl_slist_append(m_Headers, line.c_str());
        }
        // No "Expect: 100-continue" round trip before a body.
        m_Headers = curl_slist_append(m_Headers, "Expect:");
        curl_easy_setopt(m_Easy, CURLOPT_HTTPHEADER, m_Headers);

        curl_multi_add_handle(m_Multi, m_Easy);
        m_Added = true;
    }

    ~CurlTransfer() override {
        if (m_Added) curl_multi_remove_handle(m_Multi, m_Easy);
        if (m_Easy) curl_easy_cleanup(m_Easy);
        if (m_Multi) curl_multi_cleanup(m_Multi);
        curl_slist_free_all(m_Headers);
    }

    bool Poll() override {
        if (m_Done) return true;
        int running = 0;
        if (curl_multi_perform(m_Multi, &running) != CURLM_OK) {
            Finish(false, "Cannot advance the web request");
            return true;
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_Multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            const CURLcode result = msg->data.result;
            if (result == CURLE_OK) {
                curl_easy_getinfo(m_Easy, CURLINFO_RESPONSE_CODE, &m_Code);
                Finish(true, "");
            } else if (result == CURLE_OPERATION_TIMEDOUT) {
                Finish(false, TimeoutErrorText);
            } else {
                Finish(false, m_ErrorBuffer[0] ? m_ErrorBuffer : curl_easy_strerror(result));
            }
        }
        return m_Done;
    }

    bool IsDone() const override { return m_Done; }

    void Abort() override {
        if (m_Done) return;
        if (m_Added) {
            curl_multi_remove_handle(m_Multi, m_Easy);
            m_Added = false;
        }
        Finish(false, "Request aborted");
    }

    long ResponseCode() const override { return m_Code; }
    bool IsNetworkError() const override { return m_Done && !m_GotResponse; }
    bool IsHttpError() const override { return m_Done && m_GotResponse && m_Code >= 400; }
    std::string Error() const override {
        if (IsNetworkError()) return m_Error;
        if (IsHttpError()) return "HTTP/1.1 " + std::to_string(m_Code) + (m_Reason.empty() ? "" : " " + m_Reason);
        return "";
    }
    const std::string& Text() const override { return m_Text; }
    std::optional<std::string> GetResponseHeader(const std::string& name) const override {
        auto it = m_ResponseHeaders.find(Lower(name));
        if (it == m_ResponseHeaders.end()) return std::nullopt;
        return it->second;
    }

private:
    void Finish(bool gotResponse, const std::string& error) {
        m_Done = true;
        m_GotResponse = gotResponse;
        if (!gotResponse) {
            m_Code = 0;
            m_Text.clear();
        }
        m_Error = error;
    }

    static size_t OnWrite(char* data, size_t size, size_t count, void* self) {
        static_cast<CurlTransfer*>(self)->m_Text.append(data, size * count);
        return size * count;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<CurlTransfer*>(self);
        const std::string line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new response (after a redirect or an interim answer) starts over.
            t->m_ResponseHeaders.clear();
            const size_t sp1 = line.find(' ');
            const size_t sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
            t->m_Reason = sp2 == std::string::npos ? "" : Trim(line.substr(sp2 + 1));
        } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
            t->m_ResponseHeaders[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
        }
        return size * count;
    }

    CURL* m_Easy = nullptr;
    CURLM* m_Multi = nullptr;
    curl_slist* m_Headers = nullptr;
    bool m_Added = false;
    std::optional<std::string> m_Body;
    bool m_Done = false;
    bool m_GotResponse = false;
    long m_Code = 0;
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

CurlTransport::CurlTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<WebTransfer> CurlTransport::Send(const WebRequestSpec& req) {
    return std::make_unique<CurlTransfer>(req);
}

WebTransport& WebTransport::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_shared<CurlTransport>();
    return *slot;
}

void WebTransport::SetShared(std::shared_ptr<WebTransport> transport) { SharedSlot() = std::move(transport); }
