/*
 * Creates requests and holds them in m_APIRequests from creation until their close report. Each
 * run passes through Track, so a request that closed and is sent again is listed once more. The
 * list shares ownership, which keeps a request alive while it waits to be run or retried.
 * AESDecode serves the requests' answers with the key held here, so SetEncryptKey has to come
 * first.
 */
#include "services/api_manager.h"

#include <algorithm>

#include "datastore/base64.h"
#include "datastore/crypt_data.h"
#include "engine/crypto/md5.h"
#include "shell/crypt_util.h"

APIManager::RequestPtr APIManager::Get(const std::string& url, bool needEncrypt) {
    return CreateRequest(APIRequest::Method::Get, url, needEncrypt);
}

APIManager::RequestPtr APIManager::Delete(const std::string& url, bool needEncrypt) {
    return CreateRequest(APIRequest::Method::Delete, url, needEncrypt);
}

APIManager::RequestPtr APIManager::CreateRequest(APIRequest::Method method, const std::string& url,
                                                 bool needEncrypt) {
    APIManager* manager = Instance();
    // The callback looks the manager up when it reports instead of holding a pointer, so a request
    // that outlives the manager reports to nobody.
    auto request = std::make_shared<APIRequest>(method, url, needEncrypt, [](APIRequest& r, APIRequest::ReportType t) {
        if (APIManager* m = APIManager::ExistInstance() ? APIManager::Instance() : nullptr) m->OnReportRequest(r, t);
    });
    manager->m_APIRequests.push_back(request);
    return request;
}

void APIManager::SetRequestHeader(APIRequest&) {}

// Listed requests that were not yet run, or that wait after a time-out, do not count.
bool APIManager::IsApiRunning() const {
    return std::any_of(m_APIRequests.begin(), m_APIRequests.end(), [](const RequestPtr& r) { return r->IsRunning(); });
}

void APIManager::OnReportRequest(APIRequest& request, APIRequest::ReportType reportType) {
    if (reportType != APIRequest::ReportType::Close) return;
    auto it = std::find_if(m_APIRequests.begin(), m_APIRequests.end(),
                           [&](const RequestPtr& r) { return r.get() == &request; });
    if (it != m_APIRequests.end()) m_APIRequests.erase(it);
}

// Keeps entries unique, since OnReportRequest erases just one per close.
void APIManager::Track(const RequestPtr& request) {
    if (std::find(m_APIRequests.begin(), m_APIRequests.end(), request) == m_APIRequests.end())
        m_APIRequests.push_back(request);
}

// Decoding errors pass through to APIRequest::OnResponseSuccess, which turns them into
// DecodeError.
std::optional<std::string> APIManager::AESDecode(const std::string& enctext) {
    const std::optional<std::string>& key = Instance()->encryptKey();
    if (!key) return std::nullopt;
    const std::vector<uint8_t> bytes = Base64::Decode(enctext);
    const std::string envelopeText(bytes.begin(), bytes.end());
    const CryptData envelope = CryptData::FromJsonText(envelopeText);
    return CryptUtil::DecryptAESBase64(envelope.encrypt, *key, envelope.iv);
}

std::string APIManager::GetHashString(const std::string& str) { return engine::Md5::ToHex(engine::Md5::Compute(str)); }

engine::Routine APIManager::AppResetRoutine() {
    // Abort only sets a flag, so the list cannot change during this loop.
    for (const RequestPtr& r : m_APIRequests) r->Abort();
    // A snapshot: requests that close while we wait leave the list without upsetting the walk.
    const std::vector<RequestPtr> snapshot = m_APIRequests;
    for (const RequestPtr& r : snapshot) {
        if (r->IsRunning()) co_await engine::NextFrame{};
    }
    // Also drops what sends no close report: aborted requests, ones never run and ones left after
    // a time-out.
    m_APIRequests.clear();
    co_await engine::NextFrame{};
}
