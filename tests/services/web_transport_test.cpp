// The libcurl transport on its own: redirects, set-up failures and the deadline
// every transfer keeps, against the local test server.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "local_http_server.h"
#include "services/web_transport.h"

namespace {

using Reply = LocalHttpServer::Reply;

// Polls until the transfer is done, for at most `maxSeconds` of real time.
bool PollToEnd(WebTransfer& t, double maxSeconds = 5.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!t.Poll()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

WebRequestSpec Get(const std::string& url, double timeout = 5.0) {
    WebRequestSpec req;
    req.url = url;
    req.timeoutSeconds = timeout;
    req.headers = {{"X-Game-Token", "secret-token"}};
    return req;
}

}  // namespace

TEST(CurlTransport, FollowsAFewRedirectsOnly) {
    const int allowed = static_cast<int>(CurlTransport::MaxRedirects);
    {
        // Exactly the allowed number of hops, then the answer.
        std::vector<Reply> script;
        for (int i = 0; i < allowed; ++i) script.push_back(Reply(302, "", {{"Location", "/hop" + std::to_string(i)}}));
        script.push_back(Reply(200, "arrived"));
        LocalHttpServer server(script);
        CurlTransport transport;
        auto t = transport.Send(Get(server.url("/start")));
        ASSERT_TRUE(PollToEnd(*t));
        EXPECT_FALSE(t->IsNetworkError()) << t->Error();
        EXPECT_EQ(t->Text(), "arrived");
        EXPECT_EQ(server.requestCount(), allowed + 1);
    }
    {
        // One more is refused: the transfer fails without asking for the last hop's target.
        std::vector<Reply> script;
        for (int i = 0; i <= allowed; ++i) script.push_back(Reply(302, "", {{"Location", "/hop" + std::to_string(i)}}));
        script.push_back(Reply(200, "arrived"));
        LocalHttpServer server(script);
        CurlTransport transport;
        auto t = transport.Send(Get(server.url("/start")));
        ASSERT_TRUE(PollToEnd(*t));
        EXPECT_TRUE(t->IsNetworkError());
        EXPECT_NE(t->Error().find("Too many redirects"), std::string::npos) << t->Error();
        EXPECT_EQ(server.requestCount(), allowed + 1);
    }
}

TEST(CurlTransport, RedirectsNeverLeaveHttps) {
    struct Case {
        const char* from;
        const char* location;
        bool downgrades;
    } cases[] = {
        {"https://api.example.test/v1/a", "http://api.example.test/v1/b", true},
        {"https://api.example.test/v1/a", "HTTP://api.example.test/v1/b", true},
        {"https://api.example.test/v1/a", "ftp://api.example.test/b", true},
        {"https://api.example.test/v1/a", "//other.example.test/b", false},  // keeps the scheme
        {"https://api.example.test/v1/a", "/v2/b", false},
        {"https://api.example.test/v1/a", "b?x=1", false},
        {"https://api.example.test/v1/a", "https://other.example.test/b", false},
        {"HTTPS://api.example.test/v1/a", "http://api.example.test/b", true},
        {"http://api.example.test/v1/a", "https://api.example.test/b", false},  // an upgrade
        {"http://api.example.test/v1/a", "http://api.example.test/b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurlTransport::RedirectDowngrades(c.from, c.location), c.downgrades) << c.from << " -> " << c.location;
}

TEST(CurlTransport, EveryWaitEndsAtTheTransfersOwnDeadline) {
    // The server reads the request and never answers; libcurl's own time-out is a
    // minute away, but the transport's clock passes the deadline first.
    LocalHttpServer server({Reply::Hang()});
    double now = 100.0;
    CurlTransport transport([&now] { return now; });
    auto t = transport.Send(Get(server.url("/slow"), 60.0));
    for (int i = 0; i < 20 && server.requestCount() == 0; ++i) {
        EXPECT_FALSE(t->Poll());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    now += 60.0;
    EXPECT_FALSE(t->Poll()) << "not before the grace period ends";
    now += CurlTransport::DeadlineGraceSeconds;
    EXPECT_TRUE(t->Poll());
    EXPECT_TRUE(t->IsDone());
    EXPECT_TRUE(t->IsTimedOut()) << t->Error();
    EXPECT_EQ(t->ResponseCode(), 0);

    // A time-out of 0 (libcurl's "never") or not a number is bounded too.
    for (double timeout : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1e12}) {
        LocalHttpServer hang({Reply::Hang()});
        auto u = transport.Send(Get(hang.url("/slow"), timeout));
        now += CurlTransport::MaxTimeoutSeconds + CurlTransport::DeadlineGraceSeconds;
        EXPECT_TRUE(u->Poll()) << "time-out " << timeout;
        EXPECT_TRUE(u->IsTimedOut()) << "time-out " << timeout << ": " << u->Error();
    }
}

TEST(CurlTransport, ARequestLibcurlRefusesToSetUpEndsAtOnce) {
    // libcurl refuses addresses past its input limit.
    CurlTransport transport;
    auto t = transport.Send(Get("http://127.0.0.1/" + std::string(9'000'000, 'a')));
    EXPECT_TRUE(t->Poll());
    EXPECT_TRUE(t->IsNetworkError());
    EXPECT_EQ(t->Error().rfind("Cannot set up the web request", 0), 0u) << t->Error();
}
