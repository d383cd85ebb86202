Áóâ marker line
Š›ş 
