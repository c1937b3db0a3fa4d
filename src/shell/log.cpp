/*
 * Discards whatever the static sinks are given and keeps one panel whose recent lines are joined
 * into a single string. Instance finds or creates that panel, Awake settles which one holds the
 * shared handle, and OnDestroy releases it. SetMessage fills the panel and switches it back on
 * after OnDisable.
 */
#include "shell/log.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"

void Log::Output(const std::string&) {}
void Log::Warning(const std::string&) {}
void Log::Error(const std::string&) {}
void Log::LogException(const std::exception&) {}

Log* Log::Instance() {
    if (Log* live = logInstance.get()) return live;
    if (Log* found = engine::FindObjectOfType<Log>()) {
        logInstance = found;
        return found;
    }
    engine::GameObject* object = engine::GameObject::Create("Log");
    // Awake, not this function, stores the new panel in logInstance.
    return object->AddComponent<Log>();
}

void Log::Awake() {
    Log* stored = logInstance.get();
    if (stored && stored != this) {
        engine::Destroy(gameObject());
        return;
    }
    logInstance = this;
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
    rectLog = engine::Rect(0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height()));
    isActive = true;
    logMessages.reserve(MaxRows);
}

void Log::OnDisable() { isActive = false; }

void Log::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the handle of the panel that holds the slot.
    if (logInstance.get() == this) logInstance.reset();
}

void Log::SetMessage(const std::string& msg, LogType logType) {
    if (!isActive) {
        gameObject()->SetActive(true);
        isActive = true;
    }
    if (static_cast<int>(logMessages.size()) >= MaxRows) logMessages.erase(logMessages.begin());
    switch (logType) {
        case LogType::Error: logMessages.push_back("<color=red>" + msg + "</color>"); break;
        case LogType::Warning: logMessages.push_back("<color=yellow>" + msg + "</color>"); break;
        case LogType::Message: logMessages.push_back(msg); break;
        default: break;
    }
    message.clear();
    // Rebuilt whole, because trimming removes text from the front.
    for (const std::string& line : logMessages) message += line + "\n";
    waitLog = TimeLogStay;
}
