// A listening TCP socket on 127.0.0.1 with a free port, for tests that play a server by hand.
#pragma once

// Returns the socket (close it with ::close), or -1; *port gets the port it listens on.
int listen_on_loopback(int backlog, int *port);
