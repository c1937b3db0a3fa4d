#pragma once
// The settings service's operations, status codes and error record, and the
// tests on a finished request's status.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/json_codec.h"
#include "engine/format/format.h"

enum class API : int32_t {
    Setting = 0,
};

// Status of a finished request: HTTP codes, then the local codes.
enum class APIStatus : int32_t {
    None = 0,
    OK = 200,
    Created = 201,
    BadRequest = 400,
    Unauthorized = 401,
    NotFound = 404,
    NeedReLogin = 406,
    NeedAppUpdate = 409,
    NeedResUpdate = 415,
    ServerError = 500,
    ServerMaintenance = 503,
    TimeOut = 900,           // no response within the time-out
    ConnectionFailur = 901,  // no response for another reason
    DecodeError = 902,       // deciphering the response failed
    Unkown = 999,            // a response code not listed here, or an unreadable error body
};

enum class APIErrorCode : int32_t {
    None = 0,
    NotFoundUser = 40402,
};

// The JSON form of the service's error body.
struct APIError {
    int32_t code = 0;
    std::string message;

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(APIError, code), JSON_FIELD(APIError, message));
    }
    bool operator==(const APIError&) const = default;
};

class APIDefine {
public:
    // The stored setting holding the service's base address.
    static constexpr const char* EndpointUrlKey = "api.endpoint_url";
    // An address of ours under a name that never resolves; nothing in the game
    // sends a request.
    static constexpr const char* DefaultEndpointUrl = "https://settings.blockrun.invalid/debug/";
    static constexpr const char* FormatAPIDateTime = "yyyy/MM/dd HH:mm:ss";

    static std::string EndpointUrl();
    static const std::map<API, std::string>& APIUrls();

    static std::string ToUrl(API apiType);
    // The operation's path with `args` put into its numbered placeholders.
    static std::string ToUrl(API apiType, const std::vector<engine::fmt::FormatArg>& args);

    // Whether `code` is one of the statuses above.
    static bool IsKnownStatus(int64_t code);
    static bool IsSuccess(APIStatus status);
    static bool IsError(APIStatus status);
    static bool IsTimeOut(APIStatus status);
    static bool IsResetError(APIStatus status);
};
