#pragma once
// The owner of the settings service's requests: a scene object kept across scene
// switches that runs the request routines, lists the requests until they close
// and deciphers enciphered answers with the network key.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datastore/engine_json.h"
#include "engine/core/routine.h"
#include "services/api_request.h"
#include "shell/singleton_behaviour.h"

class APIManager : public SingletonBehaviour<APIManager> {
public:
    using RequestPtr = std::shared_ptr<APIRequest>;

    void SetEncryptKey(const std::string& key) { m_encryptKey = key; }
    const std::optional<std::string>& encryptKey() const { return m_encryptKey; }

    // Request factories: the request is listed and returned without being run.
    static RequestPtr Get(const std::string& url, bool needEncrypt);
    static RequestPtr Delete(const std::string& url, bool needEncrypt);
    // With a record, the body is its JSON text (public fields by name).
    template <class T>
    static RequestPtr Post(const std::string& url, const T* param, bool needEncrypt) {
        return CreateRequest(APIRequest::Method::Post, url, param, needEncrypt);
    }
    static RequestPtr Post(const std::string& url, std::nullptr_t, bool needEncrypt) {
        return CreateRequest(APIRequest::Method::Post, url, needEncrypt);
    }
    template <class T>
    static RequestPtr Put(const std::string& url, const T* param, bool needEncrypt) {
        return CreateRequest(APIRequest::Method::Put, url, param, needEncrypt);
    }
    static RequestPtr Put(const std::string& url, std::nullptr_t, bool needEncrypt) {
        return CreateRequest(APIRequest::Method::Put, url, needEncrypt);
    }

    static RequestPtr CreateRequest(APIRequest::Method method, const std::string& url, bool needEncrypt);
    template <class T>
    static RequestPtr CreateRequest(APIRequest::Method method, const std::string& url, const T* param,
                                    bool needEncrypt) {
        RequestPtr request = CreateRequest(method, url, needEncrypt);
        if (param) request->SetBody(EngineJson::ToJson(*param));
        SetRequestHeader(*request);
        return request;
    }
    // Adds the service's common headers (none).
    static void SetRequestHeader(APIRequest& request);

    // Some listed request is running.
    bool IsApiRunning() const;
    // A closed request leaves the list.
    void OnReportRequest(APIRequest& request, APIRequest::ReportType reportType);
    // Lists a request again that had closed and is run once more (no effect when listed).
    void Track(const RequestPtr& request);
    const std::vector<RequestPtr>& Requests() const { return m_APIRequests; }

    // Deciphers an answer: Base64 of a cipher envelope {"iv", "encrypt"}. Absent
    // without a key; a malformed answer raises the decoder's error.
    static std::optional<std::string> AESDecode(const std::string& enctext);
    // MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string GetHashString(const std::string& str);

    // Aborts every request, waits for the running ones and empties the list.
    engine::Routine AppResetRoutine();

private:
    std::optional<std::string> m_encryptKey;
    std::vector<RequestPtr> m_APIRequests;
};
