#pragma once

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kalvent::test {

// A PostgreSQL server of the test's own: a fresh cluster in a folder of the test, listening on
// 127.0.0.1 at a port of the range given and on a socket in that folder, with one superuser
// "kalvent" whose password is kPassword. The server is a child process of the test, started and
// ended by its process id; the destructor ends it if it still runs. As root, initdb and postgres
// run as the system's "postgres" user, since PostgreSQL refuses to run as root.
class PostgresServer {
  public:
    static constexpr const char* kUser = "kalvent";
    static constexpr const char* kPassword = "pg-Test'pass";

    // Empty when a server can be started here, else why not (the test is skipped then).
    static std::string Unavailable() {
        if (BinDir().empty())
            return "no PostgreSQL server binaries below /usr/lib/postgresql";
        if (::geteuid() == 0 && !::getpwnam("postgres"))
            return "running as root and there is no postgres user to run the server as";
        return {};
    }

    // Makes the cluster below folder and picks a free port from first to last.
    PostgresServer(const std::filesystem::path& folder, int firstPort, int lastPort)
        : folder_(folder / "pg") {
        namespace fs = std::filesystem;
        fs::create_directories(folder_);
        data_ = folder_ / "data";
        const fs::path pwfile = folder_ / "pwfile";
        std::ofstream(pwfile) << kPassword << "\n";
        fs::permissions(pwfile, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        HandOver(folder_);
        HandOver(pwfile);
        for (int p = firstPort; p <= lastPort && port_ == 0; ++p) {
            if (PortFree(p))
                port_ = p;
        }
        if (port_ == 0) {
            error_ = "no free port";
            return;
        }
        const int code = RunAsServerUser(
            {BinDir() + "/initdb", "-D", data_.string(), "-U", kUser, "--pwfile", pwfile.string(),
             "--auth-host=scram-sha-256", "--auth-local=trust", "-E", "UTF8", "--locale=C", "--no-sync"},
            folder_ / "initdb.log");
        std::filesystem::remove(pwfile);
        if (code != 0)
            error_ = "initdb failed: " + Slurp(folder_ / "initdb.log");
    }
    ~PostgresServer() { Stop(); }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Empty when the cluster was made.
    const std::string& Error() const { return error_; }
    int Port() const { return port_; }
    std::string Url(const std::string& database = "postgres") const {
        return "postgresql://" + std::string(kUser) + "@127.0.0.1:" + std::to_string(port_) + "/" + database;
    }

    // Starts the server and waits until it takes connections; settings ("ssl=on") go to its
    // command line.
    bool Start(const std::vector<std::string>& settings = {}) {
        if (!error_.empty() || pid_ > 0)
            return false;
        const std::string log = (folder_ / "server.log").string();
        std::vector<std::string> args = {BinDir() + "/postgres",       "-D", data_.string(),   "-p",
                                         std::to_string(port_),        "-k", folder_.string(), "-c",
                                         "listen_addresses=127.0.0.1", "-c", "fsync=off"};
        for (const std::string& setting : settings) {
            args.push_back("-c");
            args.push_back(setting);
        }
        pid_ = Spawn(args, folder_ / "server.log");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Ready())
                return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                error_ = "the server ended at once: " + Slurp(log);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        error_ = "the server did not get ready: " + Slurp(log);
        Stop();
        return false;
    }

    // Fast shutdown by the server's process id: open connections are cut, as a server that goes
    // down under its clients does. Waits for the end.
    void Stop() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGINT);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
    }

    bool Running() const { return pid_ > 0; }
    // The folder of the server's socket, where it takes local connections without a password.
    std::filesystem::path SocketFolder() const { return folder_; }

    // As root, the server's files belong to the postgres user.
    static void HandOver(const std::filesystem::path& path) {
        if (::geteuid() != 0)
            return;
        if (const passwd* pw = ::getpwnam("postgres");
            pw && ::chown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0)
            std::perror("chown");
    }

  private:
    static std::string BinDir() {
        namespace fs = std::filesystem;
        std::vector<fs::path> found;
        std::error_code ec;
        for (fs::directory_iterator it("/usr/lib/postgresql", ec), end; !ec && it != end; it.increment(ec)) {
            if (fs::exists(it->path() / "bin" / "postgres") && fs::exists(it->path() / "bin" / "initdb"))
                found.push_back(it->path() / "bin");
        }
        if (found.empty())
            return {};
        return std::max_element(found.begin(), found.end(),
                                [](const fs::path& a, const fs::path& b) {
                                    return std::stoi(a.parent_path().filename().string()) <
                                           std::stoi(b.parent_path().filename().string());
                                })
            ->string();
    }

    static bool PortFree(int port) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0)
            return false;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool free = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return free;
    }

    static pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& log) {
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("postgres");
            if (!pw || ::setgroups(0, nullptr) != 0 || ::setgid(pw->pw_gid) != 0 || ::setuid(pw->pw_uid) != 0)
                ::_exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    static int RunAsServerUser(const std::vector<std::string>& args, const std::filesystem::path& log) {
        const pid_t pid = Spawn(args, log);
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // postmaster.pid's eighth line says "ready" once the server takes connections.
    bool Ready() const {
        std::ifstream in(data_ / "postmaster.pid");
        std::string line;
        int k = 0;
        while (k < 8 && std::getline(in, line))
            ++k;
        return k == 8 && line.rfind("ready", 0) == 0;
    }

    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path folder_;
    std::filesystem::path data_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string error_;
};

}  // namespace kalvent::test
