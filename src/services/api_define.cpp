/*
 * Builds request addresses from a stored base and a fixed path table, and sorts status codes into
 * the groups that APIRequest branches on.
 */
#include "services/api_define.h"

#include "engine/storage/stored_settings.h"

// Read on each call, so a changed setting applies to the next address built.
std::string APIDefine::EndpointUrl() {
    return engine::StoredSettings::Shared().GetString(EndpointUrlKey, DefaultEndpointUrl);
}

const std::map<API, std::string>& APIDefine::APIUrls() {
    static const std::map<API, std::string> urls = {{API::Setting, "and"}};
    return urls;
}

// Plain joining: the stored base must end with its own slash. An operation without a table entry
// makes at() throw std::out_of_range.
std::string APIDefine::ToUrl(API apiType) { return EndpointUrl() + APIUrls().at(apiType); }

std::string APIDefine::ToUrl(API apiType, const std::vector<engine::fmt::FormatArg>& args) {
    return EndpointUrl() + engine::fmt::FormatList(APIUrls().at(apiType), args);
}

// Keep in step with APIStatus: a value missing here reaches callers as Unkown.
bool APIDefine::IsKnownStatus(int64_t code) {
    switch (code) {
        case 0: case 200: case 201: case 400: case 401: case 404: case 406: case 409: case 415:
        case 500: case 503: case 900: case 901: case 902: case 999:
            return true;
        default:
            return false;
    }
}

bool APIDefine::IsSuccess(APIStatus status) { return status == APIStatus::OK || status == APIStatus::Created; }

// None, the state before an answer, is neither a success nor an error.
bool APIDefine::IsError(APIStatus status) { return status != APIStatus::None && !IsSuccess(status); }

bool APIDefine::IsTimeOut(APIStatus status) { return status == APIStatus::TimeOut; }

bool APIDefine::IsResetError(APIStatus status) {
    switch (status) {
        case APIStatus::Unauthorized:
        case APIStatus::NeedReLogin:
        case APIStatus::NeedAppUpdate:
        case APIStatus::NeedResUpdate:
        case APIStatus::ServerMaintenance:
            return true;
        default:
            return false;
    }
}
