#pragma once
// The web request client under the server request client: one transfer per
// attempt, advanced by polling once per frame from the request's routine, so the
// game starts no threads of its own. The real transport is libcurl's multi
// interface; tests may put their own transport in its place.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct WebRequestSpec {
    std::string method = "GET";  // GET, POST, PUT or DELETE
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;  // uploaded as raw bytes when present
    double timeoutSeconds = 15;
};

class WebTransfer {
public:
    // The platform's error text of a transfer that got no answer in time.
    static constexpr const char* TimeoutErrorText = "Request timeout";

    virtual ~WebTransfer() = default;
    // Advances the transfer without blocking; true once it is done.
    virtual bool Poll() = 0;
    virtual bool IsDone() const = 0;
    virtual void Abort() = 0;
    // The HTTP response code; 0 when no response came.
    virtual long ResponseCode() const = 0;
    // No response (refused, unresolvable, timed out, aborted...).
    virtual bool IsNetworkError() const = 0;
    // A response with a code of 400 or more.
    virtual bool IsHttpError() const = 0;
    virtual std::string Error() const = 0;
    virtual const std::string& Text() const = 0;
    // A response header by name (any letter case); absent when not sent.
    virtual std::optional<std::string> GetResponseHeader(const std::string& name) const = 0;

    bool IsTimedOut() const { return IsNetworkError() && ResponseCode() == 0 && Error() == TimeoutErrorText; }
};

class WebTransport {
public:
    virtual ~WebTransport() = default;
    // Starts a transfer; it makes progress only when polled.
    virtual std::unique_ptr<WebTransfer> Send(const WebRequestSpec& req) = 0;

    // The transport requests use: libcurl unless replaced.
    static WebTransport& Shared();
    // Replaces the shared transport; nullptr restores libcurl's.
    static void SetShared(std::shared_ptr<WebTransport> transport);
};

// libcurl through its multi interface; http and https only.
//
// Redirects are followed up to MaxRedirects times, never from https to http (the
// request's headers and body would then travel in clear). Every libcurl call is
// checked: a transfer that cannot be set up or started is done at once with an
// error. Each transfer also keeps a deadline of its own, its time-out plus
// DeadlineGraceSeconds on the transport's clock: past it the transfer ends as
// timed out whatever libcurl reports, so no wait for an answer is unbounded.
class CurlTransport : public WebTransport {
public:
    static constexpr long MaxRedirects = 5;
    static constexpr double DeadlineGraceSeconds = 1.0;
    // Time-outs are kept within these bounds (libcurl takes 0 for "never").
    static constexpr double MinTimeoutSeconds = 0.001;
    static constexpr double MaxTimeoutSeconds = 300.0;
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;

    // `clock` defaults to the steady clock; tests pass their own.
    explicit CurlTransport(Clock clock = {});
    std::unique_ptr<WebTransfer> Send(const WebRequestSpec& req) override;

    // Whether following `location` (absolute or relative) from `fromUrl` would
    // leave https for another scheme. An address that cannot be resolved counts
    // as a downgrade from https.
    static bool RedirectDowngrades(const std::string& fromUrl, const std::string& location);

private:
    Clock m_Clock;
};
