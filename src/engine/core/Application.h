#pragma once

#include <string>

namespace engine {

enum class LanguageType { Japanese, English, Other };

/// Which platform the game runs on, as the game may ask. This desktop build is always `Other`.
enum class TargetPlatform { Other, Android, IOS };

/// The one application object of the process. Its constructor registers it as the current
/// application; the runner calls the three lifecycle hooks on the main thread: launch() once after
/// the engine is up, then enterBackground() / enterForeground() alternately.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The registered application, or null before one is made.
    static Application* getInstance();

    /// Finished launching: build the first scene. Returns false when the game cannot start.
    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;

    /// The device language: Japanese for any "ja*" language code, English for "en*", else Other.
    virtual LanguageType getCurrentLanguage() const;
    /// The device language code, lower case ("ja", "en", ...).
    virtual std::string getCurrentLanguageCode() const;
    virtual TargetPlatform getTargetPlatform() const { return TargetPlatform::Other; }
    /// Ask the host to open a web address; false when nothing can open it.
    virtual bool openURL(const std::string& url);

    /// Set by the runner from --lang, else from LC_ALL, LC_MESSAGES, LANG (in that order).
    void setLanguageCode(const std::string& code);
    /// The language code the environment names ("" when none).
    static std::string languageCodeFromEnvironment();

private:
    std::string languageCode_;
};

} // namespace engine
