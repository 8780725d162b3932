#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace kalvent {

class Context;
class ProgramFileReader;
class ProgramFileWriter;

// A program image as it is kept in program files (60800 characters). Reading and writing are the
// same for every layout; a layout only lists its fields in file order (Walk), once for both
// directions.
class ProgramFileImage {
  public:
    ProgramFileImage(const ProgramFileImage&) = delete;
    ProgramFileImage& operator=(const ProgramFileImage&) = delete;
    virtual ~ProgramFileImage() = default;

    int fileLoaded = 0;

    // A file that cannot be opened returns false and sets fileLoaded = 0; a file of another size
    // is refused with a message. The image is then unchanged.
    bool ReadProgramFile(const std::filesystem::path& path);
    // Durable write; a failure is reported to the operator (and returned).
    bool WriteProgramFile(const std::filesystem::path& path);
    std::vector<std::uint8_t> EncodeFile() const;
    // False (image unchanged) unless the content is exactly kProgramFileSize bytes.
    bool DecodeFile(std::span<const std::uint8_t> content);

  protected:
    explicit ProgramFileImage(Context& ctx) : ctx_(ctx) {}

    Context& ctx_;

  private:
    virtual void Walk(ProgramFileWriter& file) const = 0;
    virtual void Walk(ProgramFileReader& file) = 0;
};

}  // namespace kalvent
