/*
 * Tracks the current application object and reduces locale strings to a bare language code. The
 * constructor takes the code from the environment, setLanguageCode() can replace it, and both
 * language getters read the stored result.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
Application* g_current = nullptr;

std::string normaliseLanguageCode(const std::string& raw) {
    // "ja_JP.UTF-8" -> "ja"; "C" and "POSIX" name no language.
    std::string code;
    for (char ch : raw) {
        if (ch == '_' || ch == '.' || ch == '@' || ch == '-') {
            break;
        }
        // tolower() is undefined for negative values, which a plain char may hold, hence the
        // unsigned cast.
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (code == "c" || code == "posix") {
        return "";
    }
    return code;
}
} // namespace

Application::Application() {
    if (g_current) {
        ENGINE_LOG_WARN("app", "a second application object replaces the first as the current one");
    }
    g_current = this;
    languageCode_ = normaliseLanguageCode(languageCodeFromEnvironment());
}

Application::~Application() {
    // A replaced application must not unregister its successor when it is destroyed.
    if (g_current == this) {
        g_current = nullptr;
    }
}

Application* Application::getInstance() {
    return g_current;
}

LanguageType Application::getCurrentLanguage() const {
    if (languageCode_ == "ja") {
        return LanguageType::Japanese;
    }
    if (languageCode_ == "en") {
        return LanguageType::English;
    }
    return LanguageType::Other;
}

std::string Application::getCurrentLanguageCode() const {
    // With no language named this reports "en", while getCurrentLanguage() answers Other.
    return languageCode_.empty() ? "en" : languageCode_;
}

bool Application::openURL(const std::string& url) {
    ENGINE_LOG_INFO("app", "no host can open a web address here: %s", url.c_str());
    return false;
}

void Application::setLanguageCode(const std::string& code) {
    languageCode_ = normaliseLanguageCode(code);
}

std::string Application::languageCodeFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable is passed over like an unset one, but "C" in LC_ALL ends the search
        // and later yields no language, whatever LANG says.
        if (value && *value) {
            return value;
        }
    }
    return "";
}

} // namespace engine
