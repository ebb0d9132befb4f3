#pragma once

#include "engine/core/Ref.h"
#include "game/talk/TalkTypes.h"

#include <string>
#include <vector>

/// One message waiting for a stage message window: parallel lists, index 0 the left half and index 1
/// the right half of the window. An empty file name means no picture. Getters return copies,
/// setters replace the whole list. Reference counted; the HUD's queue holds one reference each.
class MessageAdvanceData : public engine::Ref {
public:
    /// Three empty lists, autoreleased.
    static MessageAdvanceData* create();

    virtual std::vector<FileLoadType> getFileLoadTypes() const { return fileLoadTypes_; }
    virtual void setFileLoadTypes(const std::vector<FileLoadType>& types) { fileLoadTypes_ = types; }
    virtual std::vector<std::string> getFileNames() const { return fileNames_; }
    virtual void setFileNames(const std::vector<std::string>& names) { fileNames_ = names; }
    virtual std::vector<std::string> getMessages() const { return messages_; }
    virtual void setMessages(const std::vector<std::string>& messages) { messages_ = messages; }

protected:
    MessageAdvanceData() = default;

private:
    std::vector<FileLoadType> fileLoadTypes_;
    std::vector<std::string> fileNames_;
    std::vector<std::string> messages_;
};
