/*
 * Drives one request from its callbacks and body to a status, an error record and a close report.
 * Run and Retry both go through StartRoutine, which numbers the run and starts WaitForRequest on
 * the manager. That routine sends, polls each frame, lets OnResponseSuccess or OnResponseError
 * fill the result fields, and only then calls the callbacks. A callback may start the request
 * again, so the routine compares its run number with m_RunCount before it touches shared state
 * afterwards.
 */
#include "services/api_request.h"

#include <ctime>
#include <utility>

#include "datastore/engine_json.h"
#include "engine/debug_log.h"
#include "services/api_manager.h"
#include "services/web_transport.h"
#include "shell/time_util.h"

APIRequest::APIRequest(Method method, std::string url, bool isEncrypt, ReportEvent onReport)
    : m_Method(method), m_APIUrl(std::move(url)), m_IsEncrypt(isEncrypt), onReportEvent(std::move(onReport)) {}

APIRequest::~APIRequest() = default;

void APIRequest::CheckNotRunning() const {
    if (IsRunning()) throw std::runtime_error("Already running");
}

APIRequest& APIRequest::OnPrepare(RequestEvent onPrepare) {
    CheckNotRunning();
    onPrepareEvent = std::move(onPrepare);
    return *this;
}
APIRequest& APIRequest::OnResponse(ResponseEvent onResponse) {
    CheckNotRunning();
    onResponseEvent = std::move(onResponse);
    return *this;
}
APIRequest& APIRequest::OnError(RequestEvent onError) {
    CheckNotRunning();
    onErrorEvent = std::move(onError);
    return *this;
}
APIRequest& APIRequest::OnErrorClose(RequestEvent onErrorClose) {
    CheckNotRunning();
    onErrorCloseEvent = std::move(onErrorClose);
    return *this;
}
APIRequest& APIRequest::OnAbort(RequestEvent onAbort) {
    CheckNotRunning();
    onAbortEvent = std::move(onAbort);
    return *this;
}
// Not barred during a run: OpenWebRequest copies the body for each attempt, so a change made then
// goes out only with a later attempt.
APIRequest& APIRequest::SetBody(std::optional<std::string> json) {
    m_BodyJson = std::move(json);
    return *this;
}

void APIRequest::SetHeader(const std::string& key, const std::string& value) {
    // emplace keeps the first value when the key exists, so the throw leaves the headers
    // unchanged.
    if (!m_Header.emplace(key, value).second) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
}

std::optional<std::string> APIRequest::GetHeader(const std::string& key) const {
    auto it = m_Header.find(key);
    if (it == m_Header.end()) return std::nullopt;
    return it->second;
}

// The response is cleared before the prepare callback, which can still set headers, body and
// callbacks because the routine has not started. Callbacks of a run must use Retry instead: the
// handle is still set while they execute, so Run would throw.
APIRequest& APIRequest::Run() {
    CheckNotRunning();
    ClearResponse();
    if (onPrepareEvent) onPrepareEvent(*this);
    StartRoutine();
    return *this;
}

void APIRequest::Retry() {
    ClearResponse();
    StartRoutine();
}

void APIRequest::StartRoutine() {
    APIManager* manager = APIManager::Instance();
    // Only one routine drives a request: a retry while one still runs (from one of its own
    // callbacks too) replaces it, and the replaced routine neither reports nor clears anything.
    if (IsRunning()) manager->StopRoutine(m_RequestCorutine);
    // A running request is listed, so a reset can abort it, whichever run this is.
    manager->Track(shared_from_this());
    // Raising the count makes any earlier routine of this request fail its current() test.
    const uint64_t run = ++m_RunCount;
    engine::RoutineHandle handle = manager->StartRoutine(WaitForRequest(shared_from_this(), run));
    // The routine may get far enough inside StartRoutine to be restarted; the newer run has then
    // stored its handle, which this older one must not overwrite.
    if (m_RunCount == run) m_RequestCorutine = handle;
}

// Takes effect only in WaitForRequest, which clears the flag when it starts, so an abort before
// Run is lost.
void APIRequest::Abort() { m_IsAbort = true; }

void APIRequest::DoTimeOut() {
    if (onErrorEvent) onErrorEvent(*this);
    if (onErrorCloseEvent) onErrorCloseEvent(*this);
    // Comes last: the manager drops its reference on this report, and it may be the one keeping
    // the request alive.
    Report(ReportType::Close);
}

void APIRequest::ClearResponse() {
    m_StatusCode = APIStatus::None;
    m_LastError = APIError{};
    m_ResponseJson.reset();
    m_ResponsedLocalTime = 0;
    m_ResponseUnixTime = 0;
}

void APIRequest::SetThroughErrorStatusCode() { m_StatusCode = APIStatus::BadRequest; }

void APIRequest::Report(ReportType type) {
    if (onReportEvent) onReportEvent(*this, type);
}

std::unique_ptr<WebTransfer> APIRequest::OpenWebRequest() const {
    WebRequestSpec req;
    switch (m_Method) {
        case Method::Post: req.method = "POST"; break;
        case Method::Put: req.method = "PUT"; break;
        case Method::Delete: req.method = "DELETE"; break;
        default: req.method = "GET"; break;
    }
    req.url = m_APIUrl;
    req.headers.emplace_back("Content-Type", "application/json");
    for (const auto& [key, value] : m_Header) req.headers.emplace_back(key, value);
    req.body = m_BodyJson;
    req.timeoutSeconds = s_TimeoutSeconds;
    return WebTransport::Shared().Send(req);
}

// Holding `self` by value keeps the request alive across frames, even after the close report takes
// it off the manager's list.
engine::Routine APIRequest::WaitForRequest(std::shared_ptr<APIRequest> self, uint64_t run) {
    APIRequest& r = *self;
    // False once a callback has started the request again: that run owns the request now.
    auto current = [&r, run] { return r.m_RunCount == run; };
    r.m_IsAbort = false;
    int tryCount = 0;
    std::unique_ptr<WebTransfer> request;
    while (true) {
        request = r.OpenWebRequest();
        // The transfer advances once per frame, so no answer comes in the frame of the call.
        while (!r.m_IsAbort && !request->IsDone()) {
            co_await engine::NextFrame{};
            // The abort may have been set while the routine was suspended, so it is tested again
            // before polling.
            if (!r.m_IsAbort) request->Poll();
        }
        if (r.m_IsAbort) {
            request->Abort();
            break;
        }
        if (request->IsTimedOut()) {
            ++tryCount;
            // With MaxTryCount 2, the first time-out gives tryCount 1 and sends again; the second
            // gives 2 and falls through to the result. At 15 seconds an attempt, that is about 30
            // seconds in all.
            if (tryCount < MaxTryCount) {
                request.reset();
                continue;
            }
        }
        if (!request->IsNetworkError() && !request->IsHttpError()) {
            r.OnResponseSuccess(*request);
        } else {
            r.OnResponseError(*request);
        }
        break;
    }
    // Frees the finished transfer before the callbacks, one of which may open a new one through
    // Retry.
    request.reset();

    if (r.m_IsAbort) {
        // No close report follows an abort, so the request stays listed until the manager's reset
        // empties the list.
        if (r.onAbortEvent) r.onAbortEvent(r);
    } else if (APIDefine::IsSuccess(r.m_StatusCode)) {
        // The callback receives a reference to m_ResponseJson, which a Retry inside it empties.
        // The text is absent for an empty answer, or for an enciphered one when no key is set.
        if (r.onResponseEvent) r.onResponseEvent(r, r.m_ResponseJson);
        if (current()) r.Report(ReportType::Close);
    } else if (r.m_StatusCode == APIStatus::TimeOut) {
        // Left listed: the owner chooses between Retry and DoTimeOut.
    } else {
        r.OnErrorResult();
        if (current()) r.Report(ReportType::Close);
    }
    if (current()) r.m_RequestCorutine = {};
}

// Code 0 means no HTTP answer came. A code outside the list, such as 204, becomes Unkown and so
// ends in the error callback.
APIStatus APIRequest::GetAPIStatus(const WebTransfer& request) {
    const long code = request.ResponseCode();
    if (code == 0) return request.IsTimedOut() ? APIStatus::TimeOut : APIStatus::ConnectionFailur;
    if (APIDefine::IsKnownStatus(code)) return static_cast<APIStatus>(code);
    return APIStatus::Unkown;
}

void APIRequest::OnResponseSuccess(const WebTransfer& request) {
    const APIStatus status = GetAPIStatus(request);
    std::optional<std::string> json;
    const std::string& text = request.Text();
    if (!text.empty()) {
        if (m_IsEncrypt) {
            try {
                json = APIManager::AESDecode(text);
            } catch (const std::exception&) {
                // Status and error code differ here: an undecipherable answer sent with 200 gives
                // DecodeError with LastError code 200. Returning early leaves both response times
                // at 0.
                m_StatusCode = APIStatus::DecodeError;
                m_LastError = APIError{static_cast<int32_t>(request.ResponseCode()), "Decode Failure"};
                return;
            }
        } else {
            json = text;
        }
    }
    m_StatusCode = status;
    m_ResponseJson = std::move(json);
    if (auto date = request.GetResponseHeader("Date"); date && !date->empty()) {
        // An unreadable date is left out rather than failing a good answer.
        if (auto ut = ParseHttpDate(*date)) m_ResponseUnixTime = *ut;
        else engine::DebugLog("APIRequest: unreadable Date header: " + *date);
    }
    m_ResponsedLocalTime = TimeUtil::UnixTime();
}

void APIRequest::OnResponseError(const WebTransfer& request) {
    APIStatus status = GetAPIStatus(request);
    int32_t code = 0;
    std::string message;
    // The body's own code goes into LastError while the status keeps the HTTP code: a 404 with
    // body code 40402 gives NotFound and 40402. The body is read as plain JSON even when
    // m_IsEncrypt is set.
    if (request.IsHttpError() && !request.Text().empty()) {
        try {
            const APIError body = EngineJson::FromJson<APIError>(request.Text());
            code = body.code;
            message = body.message;
        } catch (const std::exception&) {
            code = static_cast<int32_t>(request.ResponseCode());
            message = request.Error();
            // An unreadable body overrides the HTTP status, so even a 503 becomes Unkown here;
            // LastError still holds 503.
            status = APIStatus::Unkown;
        }
    } else {
        code = static_cast<int32_t>(request.ResponseCode());
        message = request.Error();
    }
    engine::DebugLogError("APIRequest.OnResponceError:");
    engine::DebugLogError("url:" + m_APIUrl);
    engine::DebugLogError("Code:" + std::to_string(code));
    engine::DebugLogError("Error Message:" + message);
    m_StatusCode = status;
    m_LastError = APIError{code, message};
}

void APIRequest::OnErrorResult() {
    if (onErrorEvent) onErrorEvent(*this);
}

std::optional<int64_t> APIRequest::ParseHttpDate(const std::string& text) {
    // The preferred form (RFC 7231), then the two obsolete ones.
    static const char* const formats[] = {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT",
                                          "%a %b %d %H:%M:%S %Y"};
    for (const char* format : formats) {
        // A fresh tm for each format, so fields filled by a failed match do not leak into the
        // next.
        std::tm tm{};
        const char* end = strptime(text.c_str(), format, &tm);
        // The whole text must match; trailing characters reject it. timegm reads the fields as UTC
        // whatever the local zone, so the header's example date gives 784111777.
        if (end && *end == '\0') return static_cast<int64_t>(timegm(&tm));
    }
    return std::nullopt;
}
