/* Preloaded (LD_PRELOAD) into the processes a host test starts, the web
 * engine's among them: every name a process asks the system to resolve,
 * other than this machine's own, is appended to the file that
 * KELVO_RESOLVE_LOG names, a line each, and refused, so that nothing is
 * asked of a name server. Built without the sanitizers: the processes it is
 * loaded into have none. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

typedef int (*ResolveFunction)(const char*, const char*, const struct addrinfo*, struct addrinfo**);

static int isThisMachine(const char* name) {
  unsigned char address[sizeof(struct in6_addr)];
  char host[256];
  if (strcasecmp(name, "localhost") == 0) return 1;
  /* A numeric address asks no name server. */
  if (inet_pton(AF_INET, name, address) == 1 || inet_pton(AF_INET6, name, address) == 1) return 1;
  /* A display server looks up the machine's own name for its access list. */
  if (gethostname(host, sizeof host) == 0 && strcasecmp(name, host) == 0) return 1;
  return 0;
}

/* Appends "NAME (PROCESS)". */
static void record(const char* name) {
  const char* path = getenv("KELVO_RESOLVE_LOG");
  int fd;
  size_t length, room;
  ssize_t got = -1;
  char line[512];
  if (!path || !*path) return;
  length = strlen(name);
  if (length > 256) length = 256;
  memcpy(line, name, length);
  memcpy(line + length, " (", 2);
  length += 2;
  fd = open("/proc/self/comm", O_RDONLY | O_CLOEXEC);
  room = sizeof line - length - 2;
  if (fd >= 0) {
    got = read(fd, line + length, room);
    close(fd);
  }
  if (got > 0 && line[length + (size_t)got - 1] == '\n') --got;
  length += got > 0 ? (size_t)got : 0;
  line[length++] = ')';
  line[length++] = '\n';
  fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  /* One write of one line: lines of several processes do not mix. */
  if (write(fd, line, length) < 0) {
  }
  close(fd);
}

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** result) {
  static ResolveFunction real;
  if (node && !isThisMachine(node)) {
    record(node);
    return EAI_NONAME;
  }
  if (!real) real = (ResolveFunction)dlsym(RTLD_NEXT, "getaddrinfo");
  return real ? real(node, service, hints, result) : EAI_SYSTEM;
}
