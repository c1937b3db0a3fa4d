/*
 * Drives APIManager's requests against a local HTTP server that answers from a script, and checks
 * statuses, callbacks and the manager's list of requests. A request is created, given its
 * callbacks and then run; the answer is taken up while the engine runs frames, so the tests pump
 * frames in real time until it ends. Answers and errors close a request and remove it from the
 * list, whereas a time-out or an abort leaves it listed. The time-out and the manager's key are
 * shared state that tests change.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "datastore/base64.h"
#include "datastore/crypt_data.h"
#include "engine/core/game_object.h"
#include "local_http_server.h"
#include "services/api_manager.h"
#include "services/web_transport.h"
#include "services_fixture.h"
#include "shell/crypt_util.h"

namespace {
using Reply = LocalHttpServer::Reply;
using Status = APIStatus;

// Records the order in which a request's callbacks run, so one comparison shows both what ran and
// what did not. The callbacks hold a pointer to the probe, which must therefore outlive them.
struct Probe {
    std::vector<std::string> events;
    std::optional<std::string> response;
    // Must be called before Run(), because the setters throw while the request is running.
    void Attach(APIRequest& r) {
        r.OnPrepare([this](APIRequest&) { events.push_back("prepare"); })
            .OnResponse([this](APIRequest&, const std::optional<std::string>& text) {
                events.push_back("response");
                response = text;
            })
            .OnError([this](APIRequest&) { events.push_back("error"); })
            .OnErrorClose([this](APIRequest&) { events.push_back("errorClose"); })
            .OnAbort([this](APIRequest&) { events.push_back("abort"); });
    }
};

struct Record {
    int32_t id = 0;
    // JsonFields lists id before name, and the body expected in the POST test has them in that
    // order.
    std::string name;
    static constexpr auto JsonFields() { return std::make_tuple(JSON_FIELD(Record, id), JSON_FIELD(Record, name)); }
};

class APIClientTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Long enough that an answer of the local server never times out on a loaded machine;
        // the time-out tests shorten it.
        APIRequest::SetTimeoutSeconds(5);
    }
    // Short enough to keep the tests with silent servers quick; two attempts take about 0.8 s.
    static constexpr double kShortTimeout = 0.4;
    void TearDown() override {
        // The time-out is static and applies to requests of later tests too, so the default is put
        // back.
        APIRequest::SetTimeoutSeconds(APIRequest::TimeoutSecond);
        ServicesFixture::TearDown();
    }
    // Runs frames until the request stops running (bounded in real time).
    void RunToEnd(const APIRequest& r, double maxSeconds = 5.0) {
        // The limit is in real time because the answers come over a real socket, however fast the
        // frames run. The short sleep leaves the processor to the server.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (r.IsRunning() && std::chrono::steady_clock::now() < until) {
            engine.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal failure in a helper leaves only the helper, so the test that called it goes on
        // to its own checks.
        ASSERT_FALSE(r.IsRunning()) << "request still running";
    }
    bool Listed(const APIManager::RequestPtr& r) const {
        for (const auto& x : APIManager::Instance()->Requests())
            if (x == r) return true;
        return false;
    }
    // Builds an answer as the client expects it: the text is encrypted, the result and its iv are
    // put into a JSON envelope, and the envelope is Base64 encoded once more.
    static std::string Encipher(const std::string& key, const std::string& plain) {
        CryptData envelope;
        envelope.encrypt = CryptUtil::EncryptAESBase64(key, plain, envelope.iv);
        return Base64::Encode(envelope.ToJsonText());
    }
};
}  // namespace

TEST_F(APIClientTest, SuccessReportsTheAnswerOnALaterFrameAndCloses) {
    LocalHttpServer server({Reply{200, R"({"v":"1"})", {{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}}}});
    Probe probe;
    auto request = APIManager::Get(server.url("/debug/and"), false);
    probe.Attach(*request);
    EXPECT_TRUE(Listed(request));
    request->Run();
    // The prepare callback runs inside Run() itself, before any frame, while the answer has to
    // wait for one.
    EXPECT_EQ(probe.events, std::vector<std::string>{"prepare"});
    EXPECT_TRUE(request->IsRunning());
    EXPECT_TRUE(APIManager::Instance()->IsApiRunning());
    RunToEnd(*request);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"prepare", "response"}));
    EXPECT_EQ(request->StatusCode(), Status::OK);
    EXPECT_EQ(probe.response, std::optional<std::string>(R"({"v":"1"})"));
    // The Date header of the answer as Unix time. The next line checks the local clock at arrival,
    // which the fixture holds at kStart, so the two times are kept apart.
    EXPECT_EQ(request->ResponseUnixTime(), 784111777);
    EXPECT_EQ(request->ResponsedLocalTime(), kStart);
    EXPECT_FALSE(Listed(request)) << "a closed request leaves the manager's list";
    EXPECT_FALSE(APIManager::Instance()->IsApiRunning());

    const auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    EXPECT_EQ(got[0].path, "/debug/and");
    // The server stores header names in lower case, hence the spelling of the key.
    EXPECT_EQ(got[0].headers.at("content-type"), "application/json");
}

TEST_F(APIClientTest, MethodsHeadersAndJsonBodiesReachTheServer) {
    // The script is used up in order, one reply for each request, so the three requests below must
    // run one after another.
    LocalHttpServer server({Reply{201, ""}, Reply{200, ""}, Reply{200, ""}});
    Record rec{7, "name \"q\""};
    auto post = APIManager::Post(server.url("/p"), &rec, false);
    post->SetHeader("X-Token", "abc");
    // Setting the same header twice is an error and does not replace the value; the server still
    // receives "abc".
    EXPECT_THROW(post->SetHeader("X-Token", "again"), std::exception);
    EXPECT_EQ(post->GetHeader("X-Token"), std::optional<std::string>("abc"));
    EXPECT_FALSE(post->GetHeader("X-Other").has_value());
    post->Run();
    RunToEnd(*post);
    EXPECT_EQ(post->StatusCode(), Status::Created);
    EXPECT_FALSE(post->ResponseJson().has_value()) << "an empty answer has no text";

    auto put = APIManager::Put(server.url("/u"), &rec, false);
    put->Run();
    RunToEnd(*put);
    auto del = APIManager::Delete(server.url("/d"), false);
    del->Run();
    RunToEnd(*del);

    const auto got = server.received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].method, "POST");
    // The quotes inside the name must arrive escaped, or the body would not be valid JSON.
    EXPECT_EQ(got[0].body, R"({"id":7,"name":"name \"q\""})");
    EXPECT_EQ(got[0].headers.at("x-token"), "abc");
    EXPECT_EQ(got[0].headers.at("content-type"), "application/json");
    EXPECT_EQ(got[1].method, "PUT");
    EXPECT_EQ(got[1].body, got[0].body);
    EXPECT_EQ(got[2].method, "DELETE");
    EXPECT_EQ(got[2].body, "");
}

TEST_F(APIClientTest, EachResponseCodeMapsToItsStatus) {
    struct Case {
        int http;
        std::string body;
        Status status;
        int32_t errorCode;
        bool success;
    };
    // The error code comes from the JSON body when there is one, otherwise from the HTTP code: 404
    // with code 40402 gives 40402, a 503 without a body gives 503. A 404 whose body is not such a
    // record ends as Unkown instead of NotFound, so a missing page is not taken for a missing
    // user.
    const std::vector<Case> cases = {
        {200, "ok", Status::OK, 0, true},
        {400, R"({"code":400,"message":"bad"})", Status::BadRequest, 400, false},
        {401, R"({"code":401,"message":"who"})", Status::Unauthorized, 401, false},
        {404, R"({"code":40402,"message":"no user"})", Status::NotFound, 40402, false},
        {404, "Not Found", Status::Unkown, 404, false},
        {406, R"({"code":1,"message":"relogin"})", Status::NeedReLogin, 1, false},
        {409, R"({"code":2,"message":"update"})", Status::NeedAppUpdate, 2, false},
        {415, R"({"code":3,"message":"res"})", Status::NeedResUpdate, 3, false},
        {500, R"({"code":5,"message":"oops"})", Status::ServerError, 5, false},
        {503, "", Status::ServerMaintenance, 503, false},
        {418, "", Status::Unkown, 418, false},
        {204, "", Status::Unkown, 0, false},  // a success code that is not listed takes the error path
    };
    std::vector<Reply> script;
    // The script is built from the same table, so reply and case stay in step as long as each case
    // sends exactly one request.
    for (const Case& c : cases) script.push_back(Reply{c.http, c.body});
    LocalHttpServer server(script);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.http) + " " + c.body);
        Probe probe;
        auto request = APIManager::Get(server.url(), false);
        probe.Attach(*request);
        request->Run();
        RunToEnd(*request);
        EXPECT_EQ(request->StatusCode(), c.status);
        EXPECT_EQ(request->LastError().code, c.errorCode);
        EXPECT_EQ(probe.events,
                  (std::vector<std::string>{"prepare", c.success ? "response" : "error"}));
        EXPECT_FALSE(Listed(request));
    }
    // The reset group is narrower than the errors: NeedReLogin belongs to it, NotFound does not.
    // None, the status before any answer, is not an error.
    EXPECT_TRUE(APIDefine::IsResetError(Status::NeedReLogin));
    EXPECT_FALSE(APIDefine::IsResetError(Status::NotFound));
    EXPECT_TRUE(APIDefine::IsError(Status::Unkown));
    EXPECT_FALSE(APIDefine::IsError(Status::None));
}

TEST_F(APIClientTest, ErrorRecordMessageIsKept) {
    LocalHttpServer server({Reply{404, R"({"code":40402,"message":"no user"})"}, Reply{404, "Not Found"}});
    auto a = APIManager::Get(server.url(), false);
    a->Run();
    RunToEnd(*a);
    EXPECT_EQ(a->LastError(), (APIError{40402, "no user"}));
    auto b = APIManager::Get(server.url(), false);
    b->Run();
    RunToEnd(*b);
    EXPECT_EQ(b->LastError().code, 404);
    // Without a JSON record the message is made up by the client; the test asks only that it
    // mentions the HTTP code.
    EXPECT_NE(b->LastError().message.find("404"), std::string::npos) << b->LastError().message;
}

TEST_F(APIClientTest, ATimeOutIsRetriedOnce) {
    APIRequest::SetTimeoutSeconds(kShortTimeout);
    LocalHttpServer server({Reply::Hang(), Reply{200, "second"}});
    Probe probe;
    auto request = APIManager::Get(server.url(), false);
    probe.Attach(*request);
    request->Run();
    RunToEnd(*request);
    // Two requests reach the server although Run() was called once: the first time-out is retried
    // without the caller's help.
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(request->StatusCode(), Status::OK);
    EXPECT_EQ(probe.response, std::optional<std::string>("second"));
}

TEST_F(APIClientTest, TwoTimeOutsEndAsTimeOutAndWaitForTheOwner) {
    APIRequest::SetTimeoutSeconds(kShortTimeout);
    // Two attempts are expected; the third reply is there so that a wrong extra attempt would be
    // met by the server and show up in the count.
    LocalHttpServer server({Reply::Hang(), Reply::Hang(), Reply::Hang()});
    Probe probe;
    auto request = APIManager::Get(server.url(), false);
    probe.Attach(*request);
    const auto start = std::chrono::steady_clock::now();
    request->Run();
    RunToEnd(*request);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, 0.8) << "two attempts of the whole time-out";
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(request->StatusCode(), Status::TimeOut);
    EXPECT_TRUE(APIDefine::IsTimeOut(request->StatusCode()));
    EXPECT_EQ(probe.events, std::vector<std::string>{"prepare"}) << "no callback after a time-out";
    EXPECT_TRUE(Listed(request));

    // The owner decides how a time-out ends. DoTimeOut() gives up: it runs the error callbacks and
    // takes the request off the list. The next test takes the other way, Retry().
    request->DoTimeOut();
    EXPECT_EQ(probe.events, (std::vector<std::string>{"prepare", "error", "errorClose"}));
    EXPECT_FALSE(Listed(request));
}

TEST_F(APIClientTest, RetryAfterATimeOutSendsAgainWithoutPrepare) {
    APIRequest::SetTimeoutSeconds(kShortTimeout);
    LocalHttpServer server({Reply::Hang(), Reply::Hang(), Reply{200, "late"}});
    Probe probe;
    auto request = APIManager::Get(server.url(), false);
    probe.Attach(*request);
    request->Run();
    RunToEnd(*request);
    ASSERT_EQ(request->StatusCode(), Status::TimeOut);
    request->Retry();
    // The old TimeOut is cleared at once, before the new attempt has an answer, so the status
    // cannot be mistaken for the result of the retry.
    EXPECT_EQ(request->StatusCode(), Status::None);
    RunToEnd(*request);
    EXPECT_EQ(request->StatusCode(), Status::OK);
    // A single "prepare" for both runs: whatever the callback sets up is not done twice.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"prepare", "response"}));
    EXPECT_FALSE(Listed(request));
}

TEST_F(APIClientTest, ARefusedConnectionIsAConnectionFailure) {
    Probe probe;
    auto request = APIManager::Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/", false);
    probe.Attach(*request);
    request->Run();
    RunToEnd(*request);
    EXPECT_EQ(request->StatusCode(), Status::ConnectionFailur);
    // No HTTP answer arrived, so there is no code to report and only the message tells what
    // happened.
    EXPECT_EQ(request->LastError().code, 0);
    EXPECT_FALSE(request->LastError().message.empty());
    EXPECT_EQ(probe.events, (std::vector<std::string>{"prepare", "error"}));
}

TEST_F(APIClientTest, OnlyHttpAddressesAreFetched) {
    auto request = APIManager::Get("file:///etc/passwd", false);
    request->Run();
    RunToEnd(*request);
    // Another scheme ends like a failed connection, with no text, so a local file cannot be read
    // through the client.
    EXPECT_EQ(request->StatusCode(), Status::ConnectionFailur);
    EXPECT_FALSE(request->ResponseJson().has_value());
}

TEST_F(APIClientTest, AbortStopsTheTransferAndRunsOnlyTheAbortCallback) {
    LocalHttpServer server({Reply::Hang()});
    APIRequest::SetTimeoutSeconds(5);
    Probe probe;
    auto request = APIManager::Get(server.url(), false);
    probe.Attach(*request);
    request->Run();
    // A few frames get the transfer going, so the abort meets a request in flight. The status
    // stays None because an abort is neither an answer nor an error.
    engine.RunFrames(3);
    request->Abort();
    engine.Frame();
    EXPECT_FALSE(request->IsRunning());
    EXPECT_EQ(probe.events, (std::vector<std::string>{"prepare", "abort"}));
    EXPECT_EQ(request->StatusCode(), Status::None);
    EXPECT_TRUE(Listed(request)) << "an aborted request stays listed";
}

TEST_F(APIClientTest, EncipheredAnswersAreDecipheredWithTheNetworkKey) {
    const std::string key = AppModel::NetEncryptKey();
    const std::string plain = R"({"ad":3,"v":"1.0"})";
    // The four replies belong to the four requests in order: a good answer, plain garbage, one
    // enciphered with another key, and one for the request without a key.
    LocalHttpServer server({Reply{200, Encipher(key, plain)}, Reply{200, "not base64 at all!"},
                            Reply{200, Encipher(std::string(32, 'x'), plain)}, Reply{200, Encipher(key, plain)}});
    APIManager::Instance()->SetEncryptKey(key);

    auto good = APIManager::Get(server.url(), true);
    good->Run();
    RunToEnd(*good);
    EXPECT_EQ(good->StatusCode(), Status::OK);
    EXPECT_EQ(good->ResponseJson(), std::optional<std::string>(plain));

    // The names only label the trace; the order of the script decides which bad answer comes.
    for (const char* what : {"garbage", "wrong key"}) {
        SCOPED_TRACE(what);
        Probe probe;
        auto bad = APIManager::Get(server.url(), true);
        probe.Attach(*bad);
        bad->Run();
        RunToEnd(*bad);
        EXPECT_EQ(bad->StatusCode(), Status::DecodeError);
        // The code is the HTTP 200 of the transfer, which itself succeeded; the DecodeError status
        // tells that the content could not be read.
        EXPECT_EQ(bad->LastError(), (APIError{200, "Decode Failure"}));
        EXPECT_FALSE(bad->ResponseJson().has_value());
        EXPECT_EQ(probe.events, (std::vector<std::string>{"prepare", "error"}));
    }

    // Without a key the answer is taken as empty.
    APIManager::Instance()->SetEncryptKey("");
    // The server does not belong to the engine, so it lives through the reset and still has its
    // fourth reply to give.
    engine.Reset();  // a fresh manager has no key at all
    auto keyless = APIManager::Get(server.url(), true);
    EXPECT_FALSE(APIManager::Instance()->encryptKey().has_value());
    keyless->Run();
    RunToEnd(*keyless);
    EXPECT_EQ(keyless->StatusCode(), Status::OK);
    EXPECT_FALSE(keyless->ResponseJson().has_value());
}

TEST_F(APIClientTest, MisuseWhileRunningRaises) {
    LocalHttpServer server({Reply{200, "x"}});
    auto request = APIManager::Get(server.url(), false);
    request->Run();
    // No frame runs inside this loop, so the request cannot finish between the calls and each of
    // the six meets it running.
    for (auto call : std::vector<std::function<void()>>{
             [&] { request->Run(); }, [&] { request->OnPrepare({}); }, [&] { request->OnResponse({}); },
             [&] { request->OnError({}); }, [&] { request->OnErrorClose({}); }, [&] { request->OnAbort({}); }}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            // The exact text tells the intended refusal from any other runtime_error.
            EXPECT_STREQ(e.what(), "Already running");
        }
    }
    RunToEnd(*request);
    EXPECT_NO_THROW(request->OnPrepare({}));
}

TEST_F(APIClientTest, ResetAbortsEveryRequestAndEmptiesTheList) {
    LocalHttpServer server({Reply::Hang(), Reply::Hang()});
    APIRequest::SetTimeoutSeconds(5);
    Probe a, b;
    auto r1 = APIManager::Get(server.url(), false);
    auto r2 = APIManager::Get(server.url(), false);
    // This request is never run. It has nothing to abort, but the reset must take it off the list
    // as well.
    auto idle = APIManager::Get(server.url(), false);
    a.Attach(*r1);
    b.Attach(*r2);
    r1->Run();
    r2->Run();
    engine.RunFrames(2);
    APIManager* m = APIManager::Instance();
    // The reset is a coroutine spread over frames, so its effects are checked after a few frames,
    // not right after the call.
    auto reset = m->StartRoutine(m->AppResetRoutine());
    engine.RunFrames(4);
    EXPECT_FALSE(reset.IsRunning());
    // An abort alone leaves a request listed, so the empty list is the work of the reset itself.
    EXPECT_TRUE(m->Requests().empty());
    EXPECT_FALSE(m->IsApiRunning());
    EXPECT_EQ(a.events, (std::vector<std::string>{"prepare", "abort"}));
    EXPECT_EQ(b.events, (std::vector<std::string>{"prepare", "abort"}));
}

TEST_F(APIClientTest, UrlsComeFromTheEndpointSetting) {
    EXPECT_EQ(APIDefine::ToUrl(API::Setting), "https://settings.blockrun.invalid/debug/and");
    Set(APIDefine::EndpointUrlKey, "http://127.0.0.1:1/debug/");
    // The setting is read at each call: the address changes between the two calls without a
    // restart, and the same path is added to it.
    EXPECT_EQ(APIDefine::ToUrl(API::Setting), "http://127.0.0.1:1/debug/and");
    // The MD5 digest of "abc" in lower-case hex.
    EXPECT_EQ(APIManager::GetHashString("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(HttpDate, ReadsTheThreeForms) {
    EXPECT_EQ(APIRequest::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
    // The second form has a two-digit year: 94 must be read as 1994 to give the same time.
    EXPECT_EQ(APIRequest::ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT"), 784111777);
    // The third form pads the day with a space and names no time zone; it counts as GMT like the
    // others.
    EXPECT_EQ(APIRequest::ParseHttpDate("Sun Nov  6 08:49:37 1994"), 784111777);
    EXPECT_FALSE(APIRequest::ParseHttpDate("yesterday").has_value());
}

TEST_F(APIClientTest, ARetryFromTheRequestsOwnCallbackIsTrackedLikeAnyRun) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "then a reset" : "then an answer");
        LocalHttpServer server({Reply{500, ""}, reset ? Reply::Hang() : Reply{200, "second"}});
        APIRequest::SetTimeoutSeconds(5);
        Probe probe;
        auto request = APIManager::Get(server.url(), false);
        probe.Attach(*request);
        // Replaces the probe's own error callback, so an error is logged once.
        request->OnError([&probe](APIRequest& r) {
            probe.events.push_back("error");
            // Two entries means that this is the first error, after "prepare". A later failure
            // finds more entries and does not retry, which keeps the test from looping.
            if (probe.events.size() == 2) r.Retry();
        });
        request->Run();
        // RunToEnd cannot be used to wait for the error, because the request is running again as
        // soon as the callback returns. The loop watches the log instead.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (probe.events.size() < 2 && std::chrono::steady_clock::now() < until) {
            engine.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(probe.events, (std::vector<std::string>{"prepare", "error"}));
        // The callback runs while the failed run is still finishing. That run must not mark the
        // request as stopped or take it off the list afterwards, since the retry now owns it.
        EXPECT_TRUE(request->IsRunning()) << "the retry drives the request";
        EXPECT_TRUE(Listed(request)) << "the old run did not report a close";
        EXPECT_THROW(request->Run(), std::runtime_error) << "no second run beside the retry";
        if (reset) {
            APIManager* m = APIManager::Instance();
            m->StartRoutine(m->AppResetRoutine());
            engine.RunFrames(4);
            // The abort reaches the retry, which shows that the manager tracks it and does not
            // leave it running after a reset.
            EXPECT_EQ(probe.events, (std::vector<std::string>{"prepare", "error", "abort"}));
            EXPECT_FALSE(request->IsRunning());
            EXPECT_TRUE(m->Requests().empty());
        } else {
            RunToEnd(*request);
            EXPECT_EQ(probe.events, (std::vector<std::string>{"prepare", "error", "response"}));
            EXPECT_EQ(probe.response, std::optional<std::string>("second"));
            EXPECT_FALSE(Listed(request));
            EXPECT_EQ(server.requestCount(), 2);
        }
    }
}
