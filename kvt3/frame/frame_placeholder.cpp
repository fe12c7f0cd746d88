namespace kvt3 { }
