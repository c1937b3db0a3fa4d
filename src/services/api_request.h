#pragma once
// One request to the settings service. Run starts a routine on the APIManager
// object that sends the request, resumes once per frame until it is done,
// retries once after a time-out, maps the outcome to a status and reports it
// through the callbacks set on the request.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/routine.h"
#include "services/api_define.h"

class WebTransfer;

class APIRequest : public std::enable_shared_from_this<APIRequest> {
public:
    enum class Method : int32_t { None = -1, Get = 0, Post = 1, Put = 2, Delete = 3 };
    enum class ReportType : int32_t { None = 0, Close = 1 };

    static constexpr int MaxTryCount = 2;
    static constexpr int TimeoutSecond = 15;
    static constexpr int TokenLength = 32;

    using RequestEvent = std::function<void(APIRequest&)>;
    using ResponseEvent = std::function<void(APIRequest&, const std::optional<std::string>&)>;
    using ReportEvent = std::function<void(APIRequest&, ReportType)>;

    APIRequest(Method method, std::string url, bool isEncrypt, ReportEvent onReport);
    ~APIRequest();

    // Callback setters; each raises "Already running" while the request runs.
    APIRequest& OnPrepare(RequestEvent onPrepare);
    APIRequest& OnResponse(ResponseEvent onResponse);
    APIRequest& OnError(RequestEvent onError);
    APIRequest& OnErrorClose(RequestEvent onErrorClose);
    APIRequest& OnAbort(RequestEvent onAbort);
    APIRequest& SetBody(std::optional<std::string> json);

    // Adds a request header; a key added twice raises an error.
    void SetHeader(const std::string& key, const std::string& value);
    std::optional<std::string> GetHeader(const std::string& key) const;

    // Clears the response, runs the prepare callback and starts the request.
    // The request must be owned by a std::shared_ptr (the manager's factories make one).
    APIRequest& Run();
    // Clears the response and sends the request again (after a time-out, or from one of the
    // request's own callbacks). The new run is listed and tracked like the first: IsRunning
    // holds, a reset aborts it, and only its end reports the close.
    void Retry();
    // Stops the running request at its next check.
    void Abort();
    // Ends a request that timed out for good: error, error-close and close report.
    void DoTimeOut();
    void ClearResponse();
    void SetThroughErrorStatusCode();

    bool IsRunning() const { return m_RequestCorutine.IsRunning(); }
    Method MethodType() const { return m_Method; }
    const std::string& APIUrl() const { return m_APIUrl; }
    bool IsEncrypt() const { return m_IsEncrypt; }
    void IsEncrypt(bool v) { m_IsEncrypt = v; }
    bool IsAbort() const { return m_IsAbort; }
    void IsAbort(bool v) { m_IsAbort = v; }
    APIStatus StatusCode() const { return m_StatusCode; }
    void StatusCode(APIStatus v) { m_StatusCode = v; }
    const APIError& LastError() const { return m_LastError; }
    void LastError(const APIError& v) { m_LastError = v; }
    const std::optional<std::string>& ResponseJson() const { return m_ResponseJson; }
    void ResponseJson(std::optional<std::string> v) { m_ResponseJson = std::move(v); }
    int64_t ResponsedLocalTime() const { return m_ResponsedLocalTime; }
    void ResponsedLocalTime(int64_t v) { m_ResponsedLocalTime = v; }
    int64_t ResponseUnixTime() const { return m_ResponseUnixTime; }
    void ResponseUnixTime(int64_t v) { m_ResponseUnixTime = v; }

    // The time-out of one attempt, TimeoutSecond unless changed (tests shorten it).
    static double TimeoutSeconds() { return s_TimeoutSeconds; }
    static void SetTimeoutSeconds(double seconds) { s_TimeoutSeconds = seconds; }

    // An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") as unix seconds; absent when unreadable.
    static std::optional<int64_t> ParseHttpDate(const std::string& text);

private:
    void CheckNotRunning() const;
    void StartRoutine();
    static engine::Routine WaitForRequest(std::shared_ptr<APIRequest> self, uint64_t run);
    std::unique_ptr<WebTransfer> OpenWebRequest() const;
    static APIStatus GetAPIStatus(const WebTransfer& request);
    void OnResponseSuccess(const WebTransfer& request);
    void OnResponseError(const WebTransfer& request);
    void OnErrorResult();
    void Report(ReportType type);

    Method m_Method = Method::None;
    std::string m_APIUrl;
    bool m_IsEncrypt = false;
    bool m_IsAbort = false;
    engine::RoutineHandle m_RequestCorutine;
    uint64_t m_RunCount = 0;  // which start of the routine drives the request
    APIStatus m_StatusCode = APIStatus::None;
    APIError m_LastError;
    std::optional<std::string> m_ResponseJson;
    int64_t m_ResponsedLocalTime = 0;
    int64_t m_ResponseUnixTime = 0;
    std::map<std::string, std::string> m_Header;
    std::optional<std::string> m_BodyJson;

    RequestEvent onPrepareEvent;
    ResponseEvent onResponseEvent;
    RequestEvent onErrorEvent;
    RequestEvent onErrorCloseEvent;
    RequestEvent onAbortEvent;
    ReportEvent onReportEvent;

    static inline double s_TimeoutSeconds = TimeoutSecond;
};
