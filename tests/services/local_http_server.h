/*
 * The constructor binds a loopback socket and starts one worker thread, which accepts connections
 * one at a time, parses the request, records it and sends the next scripted reply. The test thread
 * may read the record while the worker runs, so a mutex guards it and the stop flag is atomic. A
 * connection carries one request at most, so a client has to connect again for the next entry of
 * the script. The destructor raises the flag and joins the worker before it closes the listening
 * socket.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the request client's tests. It answers
// the connections it accepts from a script, one entry per request, and stops by
// itself after the script's requests or after a few seconds, whichever is first.
// A "hang" entry reads the request and never answers (the client's time-out).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        bool hang = false;

        // Not explicit, so a plain int converts to a reply: 404 alone means status 404 with an
        // empty body and no extra headers.
        Reply(int s = 200, std::string b = "", std::vector<std::pair<std::string, std::string>> h = {})
            : status(s), body(std::move(b)), headers(std::move(h)) {}
        static Reply Hang() {
            Reply r;
            r.hang = true;
            return r;
        }
    };
    struct Received {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };

    // When bind or listen fails, no thread is started and port() stays 0.
    explicit LocalHttpServer(std::vector<Reply> script, double lifetimeSeconds = 8.0)
        : m_Script(std::move(script)), m_Lifetime(lifetimeSeconds) {
        m_Listen = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so servers running side by side do not compete
        // for one number.
        addr.sin_port = 0;
        if (bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_Listen, 8) != 0) {
            close(m_Listen);
            m_Listen = -1;
            return;
        }
        socklen_t len = sizeof addr;
        // After bind, addr still holds port 0; only this call tells which port was picked.
        getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        // Started in the body and not in the initializer list: m_Mutex and m_Received are declared
        // after m_Thread and must be constructed before Serve uses them.
        m_Thread = std::thread([this] { Serve(); });
    }
    // The worker's waits last 20 ms or less, after which it looks at the flag again. Joining first
    // keeps Serve from polling a descriptor that is already closed.
    ~LocalHttpServer() {
        m_Stop = true;
        if (m_Thread.joinable()) m_Thread.join();
        if (m_Listen >= 0) close(m_Listen);
    }

    int port() const { return m_Port; }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    // Returns a copy made under the lock, so a test can walk through it while the worker adds
    // more.
    std::vector<Received> received() const {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
    }
    int requestCount() const { return static_cast<int>(received().size()); }

    // A port on which nothing listens (bound, then closed at once).
    static int ClosedPort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        close(s);
        return ntohs(addr.sin_port);
    }

private:
    // A connection that yields no full request head uses up no script entry: if the first of three
    // connections closes early, the second gets entry 0 and the third entry 1.
    void Serve() {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(m_Lifetime));
        std::vector<int> held;
        size_t next = 0;
        while (!m_Stop && next < m_Script.size() && std::chrono::steady_clock::now() < deadline) {
            pollfd p{m_Listen, POLLIN, 0};
            // A short poll instead of a blocking accept lets the loop check the stop flag and the
            // deadline even when no client connects.
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept(m_Listen, nullptr, nullptr);
            if (fd < 0) continue;
            Received r;
            if (!ReadRequest(fd, r, deadline)) {
                close(fd);
                continue;
            }
            {
                // Recorded before the reply is sent, so a client that has its answer finds its
                // request already in received().
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Received.push_back(r);
            }
            const Reply& reply = m_Script[next++];
            if (reply.hang) {
                // The descriptor stays open with nothing sent, and the loop goes on to serve later
                // connections meanwhile.
                held.push_back(fd);
                continue;
            }
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n";
            for (const auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
            // The length counts bytes, so the body "hello" gives 5; the empty line ends the head.
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
            out += reply.body;
            SendAll(fd, out);
            close(fd);
        }
        // Hold hanging connections until the test is over, so the client's time-out decides.
        while (!m_Stop && !held.empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int fd : held) close(fd);
    }

    // One send may take only part of the data: if 4096 of 10000 bytes go out, the next call starts
    // at offset 4096 with 5904 left. MSG_NOSIGNAL turns a client that has hung up into an error
    // return, where SIGPIPE would end the test process.
    static void SendAll(int fd, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    // Gives false when the peer closes or fails before the request is complete, or when the time
    // runs out before the end of the head.
    bool ReadRequest(int fd, Received& r, std::chrono::steady_clock::time_point deadline) {
        std::string data;
        size_t headerEnd = std::string::npos;
        size_t contentLength = 0;
        char buf[4096];
        while (std::chrono::steady_clock::now() < deadline && !m_Stop) {
            // The 4 is the length of the blank-line separator. With a head of 50 bytes and a
            // Content-Length of 10, the request is complete at 64 bytes.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
            // Searches all the data gathered so far, so a separator split between two reads is
            // still found. The head is parsed once, on the read that completes it.
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                ParseHead(data.substr(0, headerEnd), r);
                auto it = r.headers.find("content-length");
                if (it != r.headers.end()) contentLength = std::stoul(it->second);
            }
        }
        if (headerEnd == std::string::npos) return false;
        r.body = data.substr(headerEnd + 4, contentLength);
        return true;
    }

    // For "POST /v1/x HTTP/1.1" the spaces are at 4 and 10, so the method is the first 4
    // characters and the path the 5 from index 5.
    static void ParseHead(const std::string& head, Received& r) {
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const size_t sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
        r.method = first.substr(0, sp1);
        r.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        // The caller cuts the head before the blank line, so a request without headers has no line
        // break here and the loop is skipped.
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t end = head.find("\r\n", pos);
            if (end == std::string::npos) end = head.size();
            const std::string line = head.substr(pos, end - pos);
            const size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                size_t v = colon + 1;
                while (v < line.size() && line[v] == ' ') ++v;
                // A repeated header keeps its last value.
                r.headers[name] = line.substr(v);
            }
            pos = end + 2;
        }
    }

    std::vector<Reply> m_Script;
    double m_Lifetime;
    // -1 means no open socket, and the destructor then closes nothing.
    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
    mutable std::mutex m_Mutex;
    std::vector<Received> m_Received;
};
